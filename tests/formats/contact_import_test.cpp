/*
 * Checks the import of contacts from vCard, CSV and exchange text into a book, and the vCard
 * export whose output is fed back to it. The fixture writes a book from a list of contacts, opens
 * it into a state and a table that the test's steps share, and can read the stored records back
 * from disk, so results are compared in the file as well as in the returned counts. Open has to
 * run before an import, an export or a reading of the stored contacts, since they work on the book
 * it opened. Later tests fill a book to its limit and change it through a second state.
 */
#include "formats/contact_import.h"
#include "vcard/vcard_export.h"

#include "book/commit.h"
#include "book/open_book.h"
#include "book/rename_group.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The macro has to expand to a string literal, since it is joined with the literal beside it at
// compile time.
const std::string DataDir = QUIBRO_TEST_DATA "/vcard/";
// Each name is padded with spaces to 12 characters, the width the header is given here; a shorter
// one would no longer be in this form.
const std::array<std::string, 7> Named { "Amici       ", "Lavoro      ", "Famiglia    ", "Gruppo 3    ",
    "Calcetto    ", "Vicini      ", "Medici      " };
// Six captions, each ended by a bar, name the six extra fields; a contact's values have the same
// shape. So "||||||" is six empty values, and "|||||x|" puts x in the sixth, under Note. It must
// stay above ExportCases, which copies it while the file's globals are initialised in order of
// definition.
const std::string FormCaptions = "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";

class ContactImportTest : public ::testing::Test {
protected:
    // Contact i of the list lands in record i + 1, behind the header. Tests call this again to
    // move to another book with the same state and table. A failed ASSERT_EQ leaves only this
    // helper, not the test that called it, and needs the void return type.
    void Open(const std::string& name, const std::vector<Contact>& contacts, TrashView view = TrashView::Hide)
    {
        std::vector<BookRecord> records { HeaderWith(Named) };
        for (const Contact& c : contacts)
            records.push_back(RecordOf(c));
        WriteFileBytes(name, RecordsBytes(records));
        ASSERT_EQ(OpenBook(state, table, name, "", view), OpenResult::Opened);
    }
    // Without a format the import finds it from the content, which is how the tests here run it.
    // The path goes in as a callback, the way a caller that asks the user would supply it.
    ImportResult Import(const std::string& path, std::optional<ContactFormat> format = std::nullopt)
    {
        return ImportContacts(
            state, table, [&] { return path; }, format);
    }
    // The contacts of the open book as stored, in record order.
    std::vector<Contact> Stored()
    {
        std::vector<Contact> contacts;
        // A new BookFile reads what is on disk, apart from the rows the table holds in memory.
        BookFile book(state.BookFileName);
        const std::uint64_t count = RecordCount(book.Seen());
        // Record 0 is the header and holds no contact, so a book of the header alone gives an
        // empty list.
        for (std::uint32_t n = 1; n < count; ++n) {
            BookRecord r = book.Read(n);
            // Records lie scrambled on disk; ContactOf needs them turned back into plain fields
            // first.
            ScrambleRecord(r);
            contacts.push_back(ContactOf(r));
        }
        return contacts;
    }

    TempBookDir dir;
    BookState state;
    ContactTable table;
};

TEST_F(ContactImportTest, TheFormatIsFoundFromTheContent)
{
    struct Case {
        const char* what;
        std::string text;
        ContactFormat format;
    };
    // The near misses matter most here: an exchange group line holds known column names and commas
    // yet is no CSV header, and a single known column is not enough for one. Comment lines alone
    // count as vCard, while empty text falls to the exchange format.
    const Case cases[] = {
        { "vCard", "BEGIN:VCARD\r\nVERSION:3.0\r\n", ContactFormat::VCard },
        { "vCard after a BOM and blank lines", "\xEF\xBB\xBF\r\n\r\nbegin:vcard\n", ContactFormat::VCard },
        { "CSV with commas", "First Name,Last Name,E-mail Address\r\nMario,Rossi,m@r.it\r\n",
            ContactFormat::Csv },
        { "CSV with semicolons", "Nome;Cognome;Cellulare\r\n", ContactFormat::Csv },
        { "CSV after a BOM", "\xEF\xBB\xBF\"Name\",\"Phone\"\n", ContactFormat::Csv },
        { "exchange group line with commas",
            "#:Nome, Cognome#Telefono,Fax #Gruppo 2    #Gruppo 3    #Gruppo 4    #Gruppo 5    #Gruppo 6    "
            "#\r\n",
            ContactFormat::Exchange },
        { "exchange contact line", "0:Nome,Cognome|Rossi|06|||||||||||||||\r\n", ContactFormat::Exchange },
        { "one known column is not a header", "Nome,Pippo,Pluto\r\n", ContactFormat::Exchange },
        { "vCard after comment lines", "# Rubrica esportata\r\n#\r\n\r\nBEGIN:VCARD\r\n",
            ContactFormat::VCard },
        { "comment lines alone", "# Rubrica esportata\r\n", ContactFormat::VCard },
        { "empty", "", ContactFormat::Exchange },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FormatOfText(c.text), c.format);
    }
}

// The format is read from the file's beginning; a file longer than that beginning is still
// imported whole, and one whose first text lies past it is still known for what it is.
TEST_F(ContactImportTest, ALongFileIsKnownAndImportedWhole)
{
    // The running number in the surname makes each card a different contact, so that none is
    // dropped as a duplicate and Added can be compared with the count asked for.
    const auto cards = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text
                += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi" + std::to_string(i) + ";Mario;;;\r\nEND:VCARD\r\n";
        return text;
    };
    const auto rows = [](int count) {
        std::string text = "Nome,Cognome,Cellulare\r\n";
        for (int i = 0; i < count; ++i)
            text += "Mario,Rossi" + std::to_string(i) + ",333 " + std::to_string(i) + "\r\n";
        return text;
    };
    const auto exchangeLines = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "0:Rossi" + std::to_string(i) + "|Mario|||||\r\n";
        return text;
    };
    // added is the number of contacts the whole text holds, so a reader that stopped at the end of
    // the beginning would come out short.
    struct Case {
        const char* what;
        std::string text;
        int added;
    };
    // Blank lines, then cards that end with the beginning's last byte.
    const std::string filled = std::string((1 << 16) - cards(1000).size(), '\n') + cards(1000);
    // The beginning is 1 << 16 = 65,536 bytes. A card takes 55 bytes plus its digits, so 1000
    // cards take 55,000 + 2,890 = 57,890 and filled gets 7,646 line feeds in front. The cards must
    // stay below 65,536 bytes, or the unsigned subtraction would wrap to a huge length. The 70,000
    // blanks in the later cases push the first card past the beginning.
    const Case cases[] = {
        { "cards running far past the beginning", cards(3000), 3000 },
        { "CSV rows running far past the beginning", rows(5000), 5000 },
        { "exchange lines running far past the beginning", exchangeLines(4000), 4000 },
        { "cards ending where the beginning ends", filled, 1000 },
        { "a card after more blank lines than the beginning holds", std::string(70000, '\n') + cards(1), 1 },
        { "cards after a comment line", "# Rubrica esportata\r\n" + cards(2), 2 },
        { "a card after a BOM and blank spaces past the beginning",
            "\xEF\xBB\xBF" + std::string(70000, ' ') + "\n" + cards(2), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same surnames, so each needs an empty book; otherwise Rossi0 of one
        // case would be a duplicate in the next.
        Open("Casa.pab", {});
        // CSV and exchange texts get the .vcf name too, so the extension cannot be what settles
        // the format.
        WriteFileBytes("lungo.vcf", c.text);
        const ImportResult result = Import("lungo.vcf");
        EXPECT_EQ(result.Result, ImportResult::Done);
        EXPECT_EQ(result.Added, c.added);
        // A part of the file read twice would come back as duplicates.
        EXPECT_EQ(result.Dropped, 0);
        EXPECT_EQ(Stored().size(), static_cast<std::size_t>(c.added));
    }
}

struct ExportCase {
    const char* file;
    std::vector<Contact> contacts;
    std::vector<std::string> report;
};
// Data without a field of its own takes over an extra field and its caption. In webmail_30.vcf,
// Rossi's address, company and birthday replace the captions Telefono 2, Telefono 3 and Fax 2,
// while the second mail goes under Mail2, which keeps its caption. Contacts with nothing of the
// kind keep FormCaptions whole.
const ExportCase ExportCases[] = {
    { "phone_21.vcf",
        { { 0, "Nicol\xf2", "Giovanni", "06 5551234", "+39333123456", "", "", FormCaptions,
              "|||||Amico del calcetto, gioca in difesa \x96 sempre|" },
            { 0, "Bianchi", "Anna", "", "", "02 999", "anna@bianchi.it", FormCaptions, "||||||" },
            { 0, "Rotta", "Scheda", "", "333 000", "", "", FormCaptions, "||||||" } },
        { "riga 5 (Nicolò Giovanni): \"Cellulare\" scritto senza spazi né segni → +39333123456",
            "riga 19 (Bianchi Anna): \"PHOTO\": proprietà che la rubrica non tiene, lasciata fuori",
            "riga 10 (Rotta Scheda): scheda senza END:VCARD, letta fino alla fine" } },
    { "webmail_30.vcf",
        { { 1, "Rossi", "Mario", "06 1234", "333 111 2222", "", "mario@rossi.it",
              "Indirizzo|Azienda|Compleanno|Cellulare 2|Mail2|Note|",
              "Via Roma, 3, Roma, 00100, Italia|Rossi SpA|1970-05-17||m.rossi@lavoro.it||" },
            { 0, "Rotta", "", "", "", "", "", FormCaptions, "||||||" },
            { 0, "Verdi", "Luca", "", "", "06 9999", "", "Sito|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
                "https://verdi.example.org/||||||" } },
        { "riga 10 (Rossi Mario): \"X-ABLABEL\": proprietà che la rubrica non tiene, lasciata fuori",
            "riga 18 (Rotta): riga che non è una proprietà vCard, ignorata" } },
    { "card_40.vcf",
        { { 7, "Neri", "Chiara", "+39-02-555", "", "", "chiara@neri.it", FormCaptions, "||||||" },
            { 0, "Gialli", "Gino", "", "", "", "", FormCaptions, "|||||riga uno riga due|" },
            { 0, "Fine", "Senza", "", "", "", "", FormCaptions, "||||||" } },
        { "riga 9 (Fine Senza): scheda senza END:VCARD, letta fino alla fine" } },
    { "google.csv",
        { { 1, "Rossi", "Mario", "", "333 111", "06 9", "mario@rossi.it", FormCaptions,
              "||||mario2@rossi.it|Nota, con virgola|" },
            { 0, "Bianchi", "Anna", "02 1", "", "", "anna@b.it", FormCaptions, "||||||" },
            { 0, "Verdi", "Luca", "", "347 2", "", "", FormCaptions, "|||||Nota su due righe|" } },
        { "riga 2 (Rossi Mario): \"E-mail 1 - Type\": colonna che la rubrica non tiene, lasciata fuori",
            "riga 4: 15 campi invece di 12, riga saltata" } },
    { "desktop_it.csv",
        { { 0, "B\xe0rbaro", "Niccol\xf2", "06 1", "333 3", "06 2", "nb@x.it", FormCaptions,
              "|||||caff\xe8|" },
            { 0, "Rossi", "Anna", "", "", "", "ar@x.it", FormCaptions, "||||||" },
            { 0, "Neri", "Gino", "", "347 9", "", "", FormCaptions, "||||||" } },
        { "riga 4: virgolette mai chiuse, riga saltata" } },
    { "office.csv",
        { { 0, "Gialli", "Paolo", "06 7", "333 7", "06 8", "pg@x.it",
              "Azienda|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", "Gialli & C.||||||" },
            { 0, "Blu", "Marta", "", "", "", "", FormCaptions, "||||||" } },
        {} },
};

// The shapes phones, web mail and desktop programs export, each with one damaged card or row:
// the card is kept as far as it can be read, a row that cannot be is skipped, and the damage and
// what the book does not keep are reported with their lines.
TEST_F(ContactImportTest, ExportsOfOtherProgramsAreImportedPastADamagedEntry)
{
    for (const ExportCase& c : ExportCases) {
        SCOPED_TRACE(c.file);
        Open("Casa.pab", {});
        const ImportResult result = Import(DataDir + c.file);
        EXPECT_EQ(result.Result, ImportResult::Done);
        EXPECT_EQ(result.Added, static_cast<int>(c.contacts.size()));
        EXPECT_EQ(result.Dropped, 0);
        EXPECT_EQ(result.Report, c.report);
        // The file is compared whole, so a changed header, a surplus record or a stray byte in an
        // unused part of a field fails as well as a wrong value.
        EXPECT_EQ(FileBytes("Casa.pab"), [&] {
            std::vector<BookRecord> records { HeaderWith(Named) };
            for (const Contact& k : c.contacts)
                records.push_back(RecordOf(k));
            return RecordsBytes(records);
        }());
        // The book still holds the first import, so each contact must now be recognised:
        // google.csv, with three contacts, gives Dropped 3.
        EXPECT_EQ(Import(DataDir + c.file).Dropped, static_cast<int>(c.contacts.size()))
            << "a second import adds nothing";
    }
}

TEST_F(ContactImportTest, ANumberTooLongForItsFieldKeepsTwoContactsApart)
{
    Open("Casa.pab", {});
    // The percent sign holds the place of the last digit, the only thing in which the cards
    // differ. Were the number cut to fit its field, the second card would look like the first and
    // be dropped.
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Mario;;;\r\nTEL;TYPE=CELL:+44 333 123 "
                             "456 78%\r\nEND:VCARD\r\n";
    std::string text;
    for (const char last : { '1', '2', '1' })
        text += std::string(card).replace(card.find('%'), 1, 1, last);
    WriteFileBytes("lunghi.vcf", text);
    const ImportResult result = Import("lunghi.vcf");
    EXPECT_EQ(result.Added, 2);
    EXPECT_EQ(result.Dropped, 1); // the third is the first again
    // The card dropped as a duplicate reports its long number too, hence three lines for two
    // contacts added.
    ASSERT_EQ(result.Report.size(), 3u);
    EXPECT_EQ(result.Report[0].rfind("riga 4 (Rossi Mario): ", 0), 0u);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    // The number still has 15 characters without its spaces, too many for the mobile field. That
    // field stays empty, and the number goes whole, spaces included, into the first extra field,
    // whose caption becomes Cellulare.
    EXPECT_EQ(stored[0].mobile, "");
    EXPECT_EQ(stored[0].captions, "Cellulare|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|");
    EXPECT_EQ(stored[0].values, "+44 333 123 456 781||||||");
    EXPECT_EQ(stored[1].values, "+44 333 123 456 782||||||");
}

// A card's report lines in the order of its lines, whatever order its fields are taken in.
TEST_F(ContactImportTest, ReportLinesFollowTheFile)
{
    Open("Casa.pab", {});
    WriteFileBytes("segni.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Mario;;;\r\nNOTE:a|b\r\n"
        "TEL:+39 333 1234 5678 9012 345\r\nEND:VCARD\r\n");
    EXPECT_EQ(Import("segni.vcf").Report,
        (std::vector<std::string> { "riga 4 (Rossi Mario): \"Note\": \"|\" sostituito con \"/\"",
            "riga 5 (Rossi Mario): numero \"Telefono\" troppo lungo per il suo campo (21 caratteri): "
            "tenuto intero fra i campi aggiuntivi" }));
}

// Export to vCard and import into a new book with the same group names: every contact comes
// back byte for byte, the shown trash included, whether through one file or a folder.
TEST_F(ContactImportTest, ExportedCardsComeBackByteForByte)
{
    // The contacts are chosen for what could get lost on the way: a letter outside ASCII, a comma
    // and a semicolon inside values, empty captions between used ones, a contact in the trash
    // group, one with nothing but a name, and two that differ only in name and extra fields.
    const std::vector<Contact> contacts {
        { 0, "Rossi", "Mario", "06 1234", "333 111", "06 9999", "mario@rossi.it", FormCaptions,
            "06 2|06 3||335 2|m2@x.it|Citt\xe0 vecchia|" },
        { 7, "Bianchi", "Anna", "", "", "", "", FormCaptions, "||||||" },
        { 1, "Rossi", "Maria", "06 1234", "333 111", "06 9999", "mario@rossi.it",
            "Indirizzo|Azienda|||Mail2|Colore|", "Via Roma, 3|Rossi; figli|||x@y.it|blu|" },
        { 4, "Neri", "Gino", "02 55", "347 9", "02 56", "gino@neri.it", FormCaptions,
            "|||||compleanno 3/5|" },
    };
    struct Case {
        const char* what;
        VCardVersion version;
        bool folder;
    };
    const Case cases[] = {
        { "4.0 in one file", VCardVersion::V4, false },
        { "3.0 in one file", VCardVersion::V3, false },
        { "4.0 in a folder", VCardVersion::V4, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Show gives the contact of group 7 a row. The export goes by the table's rows, so with
        // Hide only three cards would come out.
        Open("Vecchia.pab", contacts, TrashView::Show);
        const std::string out = c.folder ? "schede" : "uscita.vcf";
        // CardFile carries no mark for a folder; the path alone tells, so the folder has to exist
        // before the export is given its name.
        if (c.folder)
            fs::create_directory(out);
        ASSERT_EQ(ExportVCards(state, table,
                      [&] {
                          return CardFile { out, c.version };
                      }),
            ExportResult::Done);
        if (c.folder) {
            // One card file for each contact, counted as directory entries.
            EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4);
        }
        Open("Nuova.pab", {});
        const ImportResult result = Import(out);
        // The text after << is evaluated only when the check fails, and then the report has a
        // first line, so front() is never called on an empty report.
        EXPECT_TRUE(result.Report.empty()) << result.Report.front();
        EXPECT_EQ(result.Added, 4);
        // The comparison includes the order, so the files of the folder must also be read in the
        // order of the contacts they came from.
        EXPECT_EQ(Stored(), contacts);
        // remove_all takes a file as well as a folder, and clears the name for the next case.
        fs::remove_all(out);
    }
}

// The cards of one file go out in blocks: the file is each contact's card in table order,
// also across a block's end.
TEST_F(ContactImportTest, AnExportLongerThanABlockIsEveryCardInOrder)
{
    std::vector<Contact> contacts;
    // i % 7 gives groups 0 to 6, none of them the trash group 7, so the default view leaves 400
    // rows to export.
    for (int i = 0; i < 400; ++i)
        contacts.push_back({ i % 7, "Rossi" + std::to_string(i), "Mario", "06 " + std::to_string(i), "", "",
            "", FormCaptions, "|||||Citt\xe0; nota " + std::to_string(i) + "|" });
    Open("Grande.pab", contacts);
    ASSERT_EQ(ExportVCards(state, table,
                  [] {
                      return CardFile { "grande.vcf", VCardVersion::V4 };
                  }),
        ExportResult::Done);
    std::string expected;
    BookFile book(state.BookFileName);
    // The expected text follows the table's rows and takes each record number from its row,
    // because the order of rows is what the export promises.
    for (int i = 0; i < table.Count(); ++i) {
        const std::uint16_t n = table.Row(i).RecordNo;
        BookRecord r = book.Read(n);
        ScrambleRecord(r);
        // The uid is made from the book's name and the record number, so both must be those of the
        // exported book for the bytes to agree.
        expected += WriteVCard(r, state.GroupNames, ContactUid(state.BookFileName, n), VCardVersion::V4);
    }
    // Keeps the test meaningful if the contacts are ever made shorter: 400 cards must average at
    // least 164 bytes to pass 65,536.
    ASSERT_GT(expected.size(), 1u << 16);
    EXPECT_EQ(FileBytes("grande.vcf"), expected);
}

// Records go to the book in blocks: when a card cannot be taken, every contact before it is in
// the book, in its record, and no row is left without one.
TEST_F(ContactImportTest, AFullBookStopsTheImportWithTheContactsBeforeItKept)
{
    constexpr std::uint32_t room = 200; // more than one block
    Open("Casa.pab", {});
    // Growing the file adds zero records, which read as empty contacts of group 0. The book then
    // has 65,535 - 200 = 65,335 records with its header, and exactly 200 places left.
    fs::resize_file("Casa.pab", (MaxRecords - room) * RecordSize);
    // The size changed behind the open state, so the book is opened again to bring the rows and
    // the next record number up to date.
    ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
    const int before = table.Count();
    std::string text;
    // The <= makes 201 cards, one more than there is room for; the last one raises the error.
    for (std::uint32_t i = 0; i <= room; ++i)
        text += "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Rossi" + std::to_string(i) + ";Mario;;;\r\nEND:VCARD\r\n";
    WriteFileBytes("troppi.vcf", text);
    EXPECT_EQ(ErrorOf([&] { Import("troppi.vcf"); }), "Range check error");
    EXPECT_EQ(fs::file_size("Casa.pab"), MaxRecords * RecordSize);
    EXPECT_EQ(table.Count(), before + static_cast<int>(room));
    // The highest record number is MaxRecords - 1, so a next number of MaxRecords means the book
    // is full.
    EXPECT_EQ(state.NextRecordNo, MaxRecords);
    BookFile book(state.BookFileName);
    // The step of 199 visits i = 0 and i = 199 only: records 65,335 and 65,534, the first and last
    // that the import filled.
    for (std::uint32_t i = 0; i < room; i += room - 1) {
        BookRecord r = book.Read(MaxRecords - room + i);
        ScrambleRecord(r);
        EXPECT_EQ(ContactOf(r).surname, "Rossi" + std::to_string(i));
    }
}

// Two programs on one book: after the other one's write, an import stops unless the book is
// as this one saw it, an export unless its rows may have moved; a stopped command writes
// nothing. An export never replaces a book.
TEST_F(ContactImportTest, ImportAndExportStopWhenAnotherProgramChangedTheBook)
{
    constexpr const char* Changed
        = "La rubrica \xC3\xA8 stata modificata da un altro programma: viene riaperta";
    const std::string cards = "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Neri;Gino;;;\r\nEND:VCARD\r\n";
    struct Case {
        const char* what;
        void (*other)(BookState&, ContactTable&);
        bool importStops, exportStops;
    };
    // The lambdas capture nothing, so they convert to the function pointer in Case. A renamed
    // group changes the header but moves no row, which is why it stops the import and not the
    // export.
    const Case cases[] = {
        { "nothing", [](BookState&, ContactTable&) {}, false, false },
        { "appends a contact",
            [](BookState& s, ContactTable& t) {
                CommitRecord(s, t, RecordOf({ 0, "Nuovo" }), nullptr, CommitMode::Write);
            },
            true, true },
        { "renames a group", [](BookState& s, ContactTable&) { RenameGroup(s, 1, "Amici"); }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The export of the first case leaves this file behind; the later check that a stopped
        // export made none would otherwise find it.
        fs::remove("uscita.vcf");
        Open("Casa.pab", { { 0, "Rossi" }, { 1, "Bianchi" } });
        WriteFileBytes("nuove.vcf", cards);
        BookState otherState;
        ContactTable otherTable;
        // A second state and table on the same file play the other program. The first pair is
        // already open and is not told of the change.
        ASSERT_EQ(OpenBook(otherState, otherTable, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
        c.other(otherState, otherTable);
        const std::string afterOther = FileBytes("Casa.pab");
        // ErrorOf gives an empty text when nothing is thrown, so one comparison serves the cases
        // that stop and those that do not.
        EXPECT_EQ(ErrorOf([&] { ExportVCards(state, table, [] { return CardFile { "uscita.vcf" }; }); }),
            c.exportStops ? Changed : "");
        EXPECT_EQ(fs::exists("uscita.vcf"), !c.exportStops);
        EXPECT_EQ(ErrorOf([&] { Import("nuove.vcf"); }), c.importStops ? Changed : "");
        if (c.importStops) {
            // Compared with the bytes after the other program's change, so a stopped import must
            // neither add to that change nor undo it.
            EXPECT_EQ(FileBytes("Casa.pab"), afterOther);
        }
    }
    Open("Casa.pab", { { 0, "Rossi" } });
    const std::string book = FileBytes("Casa.pab");
    // The first target is the open book itself. The second does not exist, so it is refused by its
    // extension, in capitals here, and must not be created.
    for (const char* target : { "Casa.pab", "altra.PAB" }) {
        SCOPED_TRACE(target);
        EXPECT_EQ(ErrorOf([&] { ExportVCards(state, table, [&] { return CardFile { target }; }); }),
            CardExportOverBookMessage);
    }
    EXPECT_EQ(FileBytes("Casa.pab"), book);
    EXPECT_FALSE(fs::exists("altra.PAB"));
}

} // namespace
