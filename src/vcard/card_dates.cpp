/*
 * Reads day, month and year off the front of the text one after another and writes them in ISO
 * order; the first piece that does not fit ends the attempt with none.
 */
#include "vcard/card_dates.h"

#include <charconv>
#include <cstdio>

namespace {

// The number of digits digits long at the start of text, taken off it; none without them.
std::optional<int> TakeNumber(std::string_view& text, std::size_t fewest, std::size_t most)
{
    std::size_t n = 0;
    // Digits beyond most stay in text: "123/4/1985" leaves a "3", which then fails as a separator.
    while (n < text.size() && n < most && text[n] >= '0' && text[n] <= '9')
        ++n;
    if (n < fewest)
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + n, value);
    text.remove_prefix(n);
    return value;
}

bool DayExists(int day, int month, int year)
{
    // February stands at 29 here; the leap test below turns the 29th down in other years, so 1900
    // has none and 2000 has one.
    static constexpr int Days[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12 || day < 1 || day > Days[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

} // namespace

std::optional<std::string> IsoDateOfItalian(std::string_view text)
{
    const auto day = TakeNumber(text, 1, 2);
    if (!day || text.empty() || std::string_view("/-.").find(text.front()) == std::string_view::npos)
        return std::nullopt;
    const char separator = text.front();
    text.remove_prefix(1);
    const auto month = TakeNumber(text, 1, 2);
    // Both separators must be the same: "21/03-1985" gives none.
    if (!month || text.empty() || text.front() != separator)
        return std::nullopt;
    text.remove_prefix(1);
    const auto year = TakeNumber(text, 4, 4);
    if (!year || !text.empty() || !DayExists(*day, *month, *year))
        return std::nullopt;
    char iso[11];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", *year, *month, *day);
    return std::string(iso, 10);
}
