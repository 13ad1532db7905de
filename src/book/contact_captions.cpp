/*
 * Sorts an extra field into a kind through a chain of tests in which the first match wins. Whole
 * captions come first, then words within the caption, and the text itself decides only when no
 * caption test did. A text that nothing recognises is a note.
 */
#include "book/contact_captions.h"

#include "base/ascii_text.h"

#include <algorithm>

namespace {

bool ContainsNoCase(std::string_view text, std::string_view word)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [&](char a, char b) {
        return lower(a) == lower(b);
    }) != text.end();
}

bool LooksLikeMail(std::string_view value)
{
    return value.find('@') != std::string_view::npos && value.find(' ') == std::string_view::npos;
}

bool LooksLikeNumber(std::string_view value)
{
    const auto digits
        = std::count_if(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At least three digits and nothing but number punctuation: "12-34" passes, "n. 345" does not
    // because of its letter.
    return digits >= 3 && value.find_first_not_of("0123456789 +-/().") == std::string_view::npos;
}

} // namespace

ExtraKind KindOfExtraField(std::string_view caption, std::string_view value)
{
    if (EqualsNoCase(caption, AddressCaption))
        return ExtraKind::Address;
    if (EqualsNoCase(caption, CompanyCaption))
        return ExtraKind::Company;
    if (EqualsNoCase(caption, BirthdayCaption))
        return ExtraKind::Birthday;
    if (EqualsNoCase(caption, WebCaption))
        return ExtraKind::Web;
    // Before the phone test, since "Telefax" also contains "tel"; likewise "Telefono cellulare"
    // must meet "cell" first.
    if (ContainsNoCase(caption, "fax"))
        return ExtraKind::Fax;
    if (ContainsNoCase(caption, "cell") || ContainsNoCase(caption, "mobil"))
        return ExtraKind::Mobile;
    if (ContainsNoCase(caption, "tel") || ContainsNoCase(caption, "phone"))
        return ExtraKind::Phone;
    if (ContainsNoCase(caption, "mail") || LooksLikeMail(value))
        return ExtraKind::Mail;
    return LooksLikeNumber(value) ? ExtraKind::Phone : ExtraKind::Note;
}
