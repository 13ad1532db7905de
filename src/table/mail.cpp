/*
 * Puts one-letter mail marks on table rows and later turns them into a single mailto address.
 * ToggleMailMark writes the marks; ComposeMail reads them, sorts the encoded addresses into three
 * lists by the letter's place in MailMarkLetters, and wipes each mark it has used. A second
 * ComposeMail without new marks therefore gives "mailto:?cc=&bcc=".
 */
#include "table/mail.h"

#include "base/windows1252.h"
#include "table/contact_table.h"

#include <array>

// Each selected row is decided on its own: with 'M', rows marked "M", "" and "C" become "", "M"
// and "M".
bool ToggleMailMark(ContactTable& table, char letter)
{
    if (table.SelectedCount() == 0)
        return false;
    const std::string_view mark(&letter, 1);
    for (int i = 0; i < table.Count(); ++i) {
        ContactRow& row = table.Row(i);
        if (!row.Selected)
            continue;
        ShortText<1>& current = row.SubItems.MailMark;
        current = current == mark ? std::string_view() : mark;
        table.RowChanged(i);
    }
    return true;
}

// Left as they stand in an address of a mailto list: the unreserved characters, "@", ":" and
// the sub-delimiters except "&", ";", "=" (which delimit the list and its fields) and ","
// (which would split the address in two).
static bool StaysInAddress(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("-._~!$'()*+:@").find(static_cast<char>(c)) != std::string_view::npos;
}

static std::string EncodeAddress(std::string_view windows1252)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : Utf8FromWindows1252(windows1252)) {
        // Unsigned, since a negative char would index Hex out of range. Windows-1252 E8 becomes
        // UTF-8 C3 A8 and so "%C3%A8".
        const auto c = static_cast<unsigned char>(ch);
        if (StaysInAddress(c)) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string ComposeMail(ContactTable& table)
{
    std::array<std::string, MailMarkLetters.size()> lists; // to, cc, bcc
    for (int i = 0; i < table.Count(); ++i) {
        ContactRow& row = table.Row(i);
        ShortText<1>& mark = row.SubItems.MailMark;
        // The size test keeps [0] off an empty mark; M, C and B give 0, 1 and 2.
        const std::size_t kind
            = mark.size() == 1 ? MailMarkLetters.find(mark.View()[0]) : std::string_view::npos;
        if (kind == std::string_view::npos)
            continue;
        std::string& list = lists[kind];
        if (!list.empty())
            list += ';';
        list += EncodeAddress(row.SubItems.Mail);
        mark = std::string_view();
        table.RowChanged(i);
    }
    return "mailto:" + lists[0] + "?cc=" + lists[1] + "&bcc=" + lists[2];
}
