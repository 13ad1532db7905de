/*
 * Tells from a CSV column's header name what the column holds. A name is trimmed and lowered, then
 * looked up in a table of whole names; only the numbered phone columns, which no table could list,
 * are taken apart. The CSV reader uses the answer three times: to recognise a header line, to
 * choose the delimiter that gives more known names, and to map each cell to a contact field.
 */
#include "csv/csv_columns.h"

#include <cctype>
#include <string>

namespace {

// Names are compared whole with what Lower returns, so an entry with a capital, or with a blank or
// quote at either end, would never match.
struct Known {
    std::string_view Name; // lower case
    CsvColumn Column;
};

// The header names of the common exports (web mail, desktop address books, their Italian
// versions).
constexpr Known KnownHeaders[] = {
    { "first name", CsvColumn::FirstName },
    { "given name", CsvColumn::FirstName },
    { "firstname", CsvColumn::FirstName },
    { "nome", CsvColumn::FirstName },
    { "last name", CsvColumn::Surname },
    { "family name", CsvColumn::Surname },
    { "surname", CsvColumn::Surname },
    { "lastname", CsvColumn::Surname },
    { "cognome", CsvColumn::Surname },
    { "display name", CsvColumn::FullName },
    { "name", CsvColumn::FullName },
    { "full name", CsvColumn::FullName },
    { "nome visualizzato", CsvColumn::FullName },
    { "nome completo", CsvColumn::FullName },
    { "phone", CsvColumn::Phone },
    { "home phone", CsvColumn::Phone },
    { "business phone", CsvColumn::Phone },
    { "work phone", CsvColumn::Phone },
    { "primary phone", CsvColumn::Phone },
    { "other phone", CsvColumn::Phone },
    { "home phone 2", CsvColumn::Phone },
    { "business phone 2", CsvColumn::Phone },
    { "telephone", CsvColumn::Phone },
    { "telefono", CsvColumn::Phone },
    { "telefono ufficio", CsvColumn::Phone },
    { "telefono abitazione", CsvColumn::Phone },
    { "telefono (uff.)", CsvColumn::Phone },
    { "abitazione", CsvColumn::Phone },
    { "altro telefono", CsvColumn::Phone },
    { "telefono principale", CsvColumn::Phone },
    { "telefono casa", CsvColumn::Phone },
    { "mobile phone", CsvColumn::Mobile },
    { "mobile", CsvColumn::Mobile },
    { "mobile number", CsvColumn::Mobile },
    { "cell phone", CsvColumn::Mobile },
    { "cellulare", CsvColumn::Mobile },
    { "numero cellulare", CsvColumn::Mobile },
    { "telefono cellulare", CsvColumn::Mobile },
    { "fax", CsvColumn::Fax },
    { "business fax", CsvColumn::Fax },
    { "home fax", CsvColumn::Fax },
    { "fax number", CsvColumn::Fax },
    { "numero fax", CsvColumn::Fax },
    { "fax (uff.)", CsvColumn::Fax },
    { "fax ufficio", CsvColumn::Fax },
    { "fax abitazione", CsvColumn::Fax },
    { "e-mail address", CsvColumn::Mail },
    { "e-mail", CsvColumn::Mail },
    { "email", CsvColumn::Mail },
    { "email address", CsvColumn::Mail },
    { "primary email", CsvColumn::Mail },
    { "e-mail 2 address", CsvColumn::Mail },
    { "e-mail 3 address", CsvColumn::Mail },
    { "secondary email", CsvColumn::Mail },
    { "e-mail 1 - value", CsvColumn::Mail },
    { "e-mail 2 - value", CsvColumn::Mail },
    { "e-mail 3 - value", CsvColumn::Mail },
    { "mail", CsvColumn::Mail },
    { "indirizzo e-mail", CsvColumn::Mail },
    { "indirizzo posta elettronica", CsvColumn::Mail },
    { "posta elettronica", CsvColumn::Mail },
    { "email principale", CsvColumn::Mail },
    { "email secondaria", CsvColumn::Mail },
    { "indirizzo e-mail 2", CsvColumn::Mail },
    { "notes", CsvColumn::Note },
    { "note", CsvColumn::Note },
    { "company", CsvColumn::Company },
    { "organization", CsvColumn::Company },
    { "organization 1 - name", CsvColumn::Company },
    { "organization name", CsvColumn::Company },
    { "azienda", CsvColumn::Company },
    { "società", CsvColumn::Company },
    { "organizzazione", CsvColumn::Company },
    { "birthday", CsvColumn::Birthday },
    { "compleanno", CsvColumn::Birthday },
    { "data di nascita", CsvColumn::Birthday },
    { "web page", CsvColumn::Web },
    { "website", CsvColumn::Web },
    { "web site", CsvColumn::Web },
    { "website 1 - value", CsvColumn::Web },
    { "sito web", CsvColumn::Web },
    { "pagina web", CsvColumn::Web },
    { "categories", CsvColumn::Group },
    { "group membership", CsvColumn::Group },
    { "labels", CsvColumn::Group },
    { "categorie", CsvColumn::Group },
    { "gruppo", CsvColumn::Group },
};

std::string Lower(std::string_view text)
{
    // Quotes go as well as blanks, because the header check and the delimiter choice split the raw
    // line with its quotes still on. In ' "Fax" ' the first character kept is at 2 and the last at
    // 4, which gives "fax".
    const std::size_t first = text.find_first_not_of(" \t\"");
    const std::size_t last = text.find_last_not_of(" \t\"");
    // A name of nothing but blanks and quotes has no first character to keep and becomes empty,
    // which no table entry matches.
    std::string lower(
        first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1));
    // tolower is defined only for unsigned char values and EOF, so the bytes of an accented
    // letter, negative where char is signed, are cast first.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "phone 3 - value" gives 3 and " - value"; no number (0) without digits or past 9999, which no
// export numbers so far.
int Numbered(const std::string& lower, std::string_view prefix, std::string& rest)
{
    constexpr int Largest = 9999;
    if (!lower.starts_with(prefix))
        return 0;
    std::size_t i = prefix.size();
    int number = 0;
    while (i < lower.size() && std::isdigit(static_cast<unsigned char>(lower[i]))) {
        number = number * 10 + (lower[i++] - '0');
        // Tested after each digit, so number is at most 9999 * 10 + 9 and cannot overflow however
        // long the run of digits. "phone 12345 - value" stops at 12345 and gives 0.
        if (number > Largest)
            return 0;
    }
    // rest is set only here, so after a 0 it may be untouched: callers look at the number before
    // they use it. "phone 0" also counts as having no number.
    rest = lower.substr(i);
    return number;
}

} // namespace

std::optional<CsvColumn> ColumnOfHeader(std::string_view name)
{
    const std::string lower = Lower(name);
    // The table goes first and needs the whole name: "home phone 2" is found here, while "phone 2
    // - value" falls through to the numbered form.
    for (const Known& k : KnownHeaders) {
        if (k.Name == lower)
            return k.Column;
    }
    std::string rest;
    // The number alone is not enough: "phone 2" leaves an empty rest and stays unknown.
    if (Numbered(lower, "phone ", rest) > 0) {
        if (rest == " - value")
            return CsvColumn::NumberedPhone;
        if (rest == " - type" || rest == " - label")
            return CsvColumn::PhoneKind;
    }
    // RowMapper reports the filled cells of a column without a meaning as left out.
    return std::nullopt;
}

// Gives 0 for a name without a number. What follows the number is not checked, so the result
// counts only for a column that ColumnOfHeader took as NumberedPhone or PhoneKind. RowMapper pairs
// the two by it: "Phone 2 - Type" says whether the value under "Phone 2 - Value" is a mobile, a
// fax or a plain phone.
int PhoneNumberOfHeader(std::string_view name)
{
    std::string rest;
    return Numbered(Lower(name), "phone ", rest);
}
