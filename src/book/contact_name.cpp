/*
 * Joins the trimmed surname and first name, falls back on the mail and the numbers when both are
 * blank, and converts the result to UTF-8 once at the end.
 */
#include "book/contact_name.h"

#include "base/windows1252.h"

#include <string_view>

namespace {

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::string ContactName(const BookRecord& plain)
{
    std::string name(Trimmed(plain.Surname.View()));
    const std::string_view first = Trimmed(plain.FirstName.View());
    if (!name.empty() && !first.empty())
        name += ' ';
    name += first;
    for (const std::string_view other :
        { plain.Mail.View(), plain.Phone.View(), plain.Mobile.View(), plain.Fax.View() }) {
        // The first field that is not blank wins; if all four are blank, the name stays empty.
        if (name.empty())
            name = Trimmed(other);
    }
    return Utf8FromWindows1252(name);
}
