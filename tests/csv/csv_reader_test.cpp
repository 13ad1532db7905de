/*
 * Feeds whole CSV texts to ForEachCsvContact and compares the contacts it hands over and the
 * report lines it adds. The first test is about the text: quoting, delimiters, line ends,
 * encodings, cuts and rows that cannot be read. The second is about the header: which column names
 * lead to which field, extra field or group. Both go through ReadCsv, which turns the records back
 * into Contact values, so expected contacts can be written as literals, with accented letters in
 * Windows-1252.
 */
#include "csv/csv_reader.h"

#include "support/book_builder.h"

#include <gtest/gtest.h>

namespace {

// The index is the group number, so Lavoro gives 1 and Cestino 7. Names are padded to 12
// characters here, and the reader has to match a plain Lavoro from the file all the same.
const std::array<std::string, 8> Groups { "Amici       ", "Lavoro      ", "Gruppo 2    ", "Gruppo 3    ",
    "Gruppo 4    ", "Gruppo 5    ", "Gruppo 6    ", "Cestino" };
const std::string FormCaptions = "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";

struct Read {
    std::vector<Contact> contacts;
    std::vector<std::string> report; // "L: reason"
};

Read ReadCsv(const std::string& text)
{
    Read read;
    std::vector<ReportLine> report;
    ForEachCsvContact(text, Groups, report,
        [&](const IncomingContact& c, std::size_t) { read.contacts.push_back(ContactOf(c.Record)); });
    for (const ReportLine& r : report)
        read.report.push_back(std::to_string(r.Line) + ": " + r.Reason);
    return read;
}

// values holds six fields, each closed by a bar, so "|||||x|" puts x into the sixth, Note.
Contact Named(const std::string& surname, const std::string& firstName, const std::string& values = "||||||")
{
    return { 0, surname, firstName, "", "", "", "", FormCaptions, values };
}

// A note of count lines, "riga 1" to "riga count", each line after the first after between.
std::string NoteLines(int count, const std::string& between)
{
    std::string note;
    // For i up to 9 a line has 6 + 30 = 36 characters, so seven lines joined by a space have 7 *
    // 36 + 6 = 258, enough to fill a note cut to 249; six would have 221.
    for (int i = 1; i <= count; ++i)
        note += (i > 1 ? between : "") + "riga " + std::to_string(i) + std::string(30, '.');
    return note;
}

// Quoting as RFC 4180 has it, both delimiters, both encodings, and the line each report names
// when a quoted field spans lines.
TEST(CsvReader, FieldsAreQuotedSplitAndDecodedAsTheRfcSays)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<Contact> contacts;
        std::vector<std::string> report;
    };
    const std::string header = "First Name,Last Name,Notes\r\n";
    // A quote left open costs just its own row as long as the reader can go back: it reads on from
    // the next line, which is how Anna Bianchi still arrives. With 40,000 note lines behind the
    // quote it cannot, and the rest of the text is skipped with one report. A closed note of
    // 200,000 lines is read and cut as usual, so the limit is on going back and not on a note's
    // length.
    const Case cases[] = {
        { "a delimiter inside quotes", header + "Mario,\"Rossi, jr\",x\r\n",
            { Named("Rossi, jr", "Mario", "|||||x|") }, {} },
        { "a doubled quote is a quote", header + "\"Lo \"\"Zio\"\"\",Verdi,\r\n",
            { Named("Verdi", "Lo \"Zio\"") }, {} },
        { "empty quoted fields", header + "\"\",\"Neri\",\"\"\r\n", { Named("Neri", "") }, {} },
        { "a line break inside quotes, then a row with the line after it",
            header + "Anna,Bianchi,\"riga uno\r\nriga due\"\r\nX,Y,z,troppo\r\nLuca,Verdi,\r\n",
            { Named("Bianchi", "Anna", "|||||riga uno riga due|"), Named("Verdi", "Luca") },
            { "4: 4 campi invece di 3, riga saltata" } },
        { "semicolons, with commas inside values", "Nome;Cognome;Telefono\nGian, Luca;Rossi;06 1\n",
            { { 0, "Rossi", "Gian, Luca", "06 1", "", "", "", FormCaptions, "||||||" } }, {} },
        { "LF line ends and no line end at the close", header + "Mario,Rossi,\nAnna,Bianchi,",
            { Named("Rossi", "Mario"), Named("Bianchi", "Anna") }, {} },
        { "fewer fields than the header, and a blank row",
            header + "Mario,Rossi\r\n,,\r\n\r\nAnna,Bianchi,\r\n",
            { Named("Rossi", "Mario"), Named("Bianchi", "Anna") }, {} },
        { "a quote never closed skips its row only", header + "Mario,\"Rossi,x\r\nAnna,Bianchi,\r\n",
            { Named("Bianchi", "Anna") }, { "2: virgolette mai chiuse, riga saltata" } },
        { "quoted header names", "\"First Name\",\"Last Name\"\r\nMario,Rossi\r\n",
            { Named("Rossi", "Mario") }, {} },
        { "UTF-8 after a BOM", "\xEF\xBB\xBF" + header + "Nicol\xC3\xB2,B\xC3\xA0rbaro,\r\n",
            { Named("B\xe0rbaro", "Nicol\xf2") }, {} },
        { "Windows-1252 where the bytes are not UTF-8", header + "Nicol\xf2,B\xe0rbaro,caff\xe8\r\n",
            { Named("B\xe0rbaro", "Nicol\xf2", "|||||caff\xe8|") }, {} },
        { "a text cut to its field", header + "Mario,Abcdefghijklmn,\r\n", { Named("Abcdefghijkl", "Mario") },
            { "2: \"Cognome\" tagliato a 12 caratteri" } },
        { "a header of unknown names reads no row", "Pippo,Pluto\r\nMario,Rossi\r\n", {}, {} },
        { "a note of thousands of lines, and the row after it",
            "First Name,Last Name,Notes,Mobile Phone,E-mail Address\r\nMario,Rossi,\""
                + NoteLines(3000, "\r\n") + "\",3331234567,mario@x.it\r\nAnna,Bianchi,,,\r\n",
            { { 0, "Rossi", "Mario", "", "3331234567", "", "mario@x.it", FormCaptions,
                  "|||||" + NoteLines(7, " ").substr(0, 249) + "|" },
                Named("Bianchi", "Anna") },
            { "2: \"Note\" tagliato a 249 caratteri" } },
        { "a note of two hundred thousand lines, each line scanned once",
            header + "Mario,Rossi,\"" + NoteLines(200000, "\n") + "\"\r\nAnna,Bianchi,\r\n",
            { Named("Rossi", "Mario", "|||||" + NoteLines(7, " ").substr(0, 249) + "|"),
                Named("Bianchi", "Anna") },
            { "2: \"Note\" tagliato a 249 caratteri" } },
        { "a quote open to the end past the lines kept to read again",
            header + "Mario,Rossi,\"" + NoteLines(40000, "\n") + "\r\nAnna,Bianchi,\r\n", {},
            { "2: virgolette mai chiuse, saltate la riga e le seguenti fino alla fine del file" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadCsv(c.text);
        EXPECT_EQ(read.contacts, c.contacts);
        EXPECT_EQ(read.report, c.report);
    }
}

// The column names of the common exports, in English and Italian, to the fields they hold.
TEST(CsvReader, HeaderNamesMapToTheFields)
{
    struct Case {
        const char* what;
        std::string text;
        Contact contact;
        std::vector<std::string> report;
    };
    // In the first case the type columns decide: Mobile, Home and Work Fax send the values to
    // mobile, phone and fax. " ::: " separates several entries in one column: the second address
    // goes to Mail2, and * myContacts matches no group, so Lavoro counts. In the English desktop
    // export company, birthday and web page take slots 0 to 2 and replace their captions. A
    // display name gives its last word as the surname and the rest as the first name.
    const Case cases[] = {
        { "web mail, numbered phones by kind",
            "Given Name,Family Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Phone 3 - "
            "Type,"
            "Phone 3 - Value,E-mail 1 - Value,Group Membership\r\n"
            "Mario,Rossi,Mobile,333 1,Home,06 1,Work Fax,06 9,a@x.it ::: b@x.it,* myContacts ::: Lavoro\r\n",
            { 1, "Rossi", "Mario", "06 1", "333 1", "06 9", "a@x.it", FormCaptions, "||||b@x.it||" }, {} },
        { "desktop program, English",
            "First Name,Last Name,Business Phone,Mobile Phone,Business Fax,E-mail "
            "Address,Company,Birthday,Web Page\r\n"
            "Anna,Bianchi,02 1,347 2,02 9,ab@x.it,Bianchi SpA,1980-01-02,http://b.it\r\n",
            { 0, "Bianchi", "Anna", "02 1", "347 2", "02 9", "ab@x.it",
                "Azienda|Compleanno|Sito|Cellulare 2|Mail2|Note|", "Bianchi SpA|1980-01-02|http://b.it||||" },
            {} },
        { "desktop program, Italian",
            "Nome;Cognome;Telefono abitazione;Cellulare;Fax;Indirizzo e-mail;Note;Categorie\r\n"
            "Luca;Verdi;011 1;349 3;011 9;lv@x.it;amico;Cestino\r\n",
            { 7, "Verdi", "Luca", "011 1", "349 3", "011 9", "lv@x.it", FormCaptions, "|||||amico|" }, {} },
        { "a numbered column past any export's numbers is not read",
            "First Name,Last Name,Phone 99999999999 - Value\r\nMario,Rossi,06 1\r\n",
            { 0, "Rossi", "Mario", "", "", "", "", FormCaptions, "||||||" },
            { "2: \"Phone 99999999999 - Value\": colonna che la rubrica non tiene, lasciata fuori" } },
        { "a display name alone is split", "Display Name,E-mail\r\nGian Luca Neri,gl@x.it\r\n",
            { 0, "Neri", "Gian Luca", "", "", "", "gl@x.it", FormCaptions, "||||||" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadCsv(c.text);
        // Ends the test if the row was dropped, since contacts[0] is read next.
        ASSERT_EQ(read.contacts.size(), 1u);
        EXPECT_EQ(read.contacts[0], c.contact);
        EXPECT_EQ(read.report, c.report);
    }
}

} // namespace
