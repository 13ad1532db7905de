/*
 * Reduces phone numbers to shorter or comparable forms. CompactNumber strips the separators and
 * ItalianNationalForm builds on it; FitNumber tries these forms in turn against a width, while
 * NumberKey settles on one of them so that SameNumber can compare numbers written differently. No
 * state is kept between calls.
 */
#include "base/phone_number.h"

#include <algorithm>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string CompactNumber(std::string_view number)
{
    std::string compact;
    for (const char c : number) {
        if (std::string_view(" \t.-()[]").find(c) == std::string_view::npos)
            compact += c;
    }
    // "+44 (0)20 ...": abroad the 0 in brackets is dialled only from inside the country. An
    // Italian number keeps its 0, which is part of the number.
    const bool foreign = (compact.starts_with('+') && !compact.starts_with("+39"))
        || (compact.starts_with("00") && !compact.starts_with("0039"));
    // The search is in number, as compact has lost its brackets. "+44 (0)20 12" becomes "+44 20
    // 12", then "+442012"; the loop leaves no "(0)" behind, so the call below cannot recurse
    // again.
    if (foreign && number.find("(0)") != std::string_view::npos) {
        std::string without(number);
        for (std::size_t at; (at = without.find("(0)")) != std::string::npos;)
            without.erase(at, 3);
        return CompactNumber(without);
    }
    return compact;
}

std::string ItalianNationalForm(std::string_view number)
{
    const std::string compact = CompactNumber(number);
    // A view into compact, so the digits are copied out on return.
    std::string_view rest = compact;
    if (rest.starts_with("+39"))
        rest.remove_prefix(3);
    else if (rest.starts_with("0039"))
        rest.remove_prefix(4);
    else
        return {};
    // A bare "+39" or a leftover letter or slash gives the empty result that callers read as "no
    // national form".
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), IsDigit))
        return {};
    return std::string(rest);
}

// "+39 347 1234567" stays as written from width 15, is "+393471234567" at 13 or 14 and
// "3471234567" from 10 to 12; below that it is TooLong.
FittedNumber FitNumber(std::string_view number, std::size_t width)
{
    if (number.size() <= width)
        return { FittedNumber::AsWritten, std::string(number) };
    std::string compact = CompactNumber(number);
    if (compact.size() <= width)
        return { FittedNumber::Compacted, std::move(compact) };
    std::string national = ItalianNationalForm(number);
    if (!national.empty() && national.size() <= width)
        return { FittedNumber::National, std::move(national) };
    return { FittedNumber::TooLong, std::string(number) };
}

std::string NumberKey(std::string_view number)
{
    std::string national = ItalianNationalForm(number);
    return national.empty() ? CompactNumber(number) : national;
}

bool SameNumber(std::string_view a, std::string_view b)
{
    return a == b || NumberKey(a) == NumberKey(b);
}

std::string FittedNumberReason(std::string_view field, const FittedNumber& fitted)
{
    const std::string how
        = fitted.How == FittedNumber::National ? " scritto senza +39" : " scritto senza spazi né segni";
    // ReasonOf cuts at " → ", so lines that differ only in the number fall into one group.
    return "\"" + std::string(field) + "\"" + how + " → " + fitted.Text;
}
