/*
 * Reduces a contact's phone or mobile text to a diallable string, taking the number from the first
 * selected row of the table.
 */
#include "table/dial.h"

#include "table/contact_table.h"

std::string DialDigits(std::string_view number)
{
    std::string digits;
    bool plus = false;
    for (const char c : number) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '+' && digits.empty())
            plus = true;
    }
    // "+39 (02) 5" gives "+39025", and a lone "+" gives an empty string.
    return plus && !digits.empty() ? "+" + digits : digits;
}

std::optional<std::string> DialSelected(ContactTable& table, DialNumber number)
{
    const ContactRow* row = table.FirstSelected();
    if (!row)
        return std::nullopt;
    return DialDigits(row->SubItems[static_cast<std::size_t>(number)]);
}
