/*
 * Checks the export of a contact table to a text file and the import of such a file into the open
 * book, mostly by comparing whole files byte for byte with records built from the contacts below.
 * The fixture keeps one state and one table: Open writes Casa.pab and loads it into both, an
 * export then follows the order of the rows, and an import extends book, table and next record
 * number together. File names come from a callable, so a test can answer, cancel or forbid the
 * question. Errors are compared as text through ErrorOf, followed by a look at what stayed on
 * disk.
 */
#include "book/open_book.h"
#include "exchange/exchange.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using GroupList = std::array<std::string, 7>;

const std::string DataDir = QUIBRO_TEST_DATA "/exchange/";

// The header with the group names is record 0, so the first contact given becomes record 1. The
// contacts must be listed in the order in which the book is expected to hold them.
std::string BookWith(const GroupList& groups, const std::vector<Contact>& contacts)
{
    std::vector<BookRecord> records { HeaderWith(groups) };
    for (const Contact& c : contacts)
        records.push_back(RecordOf(c));
    return RecordsBytes(records);
}

// A group name is twelve characters, filled up with spaces. The padding counts, because the tests
// compare the header byte for byte.
const GroupList Named { "Amici       ", "Lavoro      ", "Famiglia    ", "Gruppo 3    ", "Calcetto    ",
    "Vicini      ", "Medici      " };
const GroupList Defaults { "Gruppo 0    ", "Gruppo 1    ", "Gruppo 2    ", "Gruppo 3    ", "Gruppo 4    ",
    "Gruppo 5    ", "Gruppo 6    " };

// Six items, each closed by its own "|". A caption and its value are matched by position: in
// Rossi's values the third item, under "Fax 2", is empty.
const std::string FormCaptions = "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";
const std::string NoItems = "||||||";

const Contact Rossi { 1, "Rossi", "Mario", "06 1234", "333 111", "06 9999", "mario@rossi.it", FormCaptions,
    "06 2|06 3||335 2|m2@x.it|Citt\xe0 vecchia|" };
// Group 7 is the trash, so this contact has a row after Open only with TrashView::Show. Its packed
// strings are empty, which an export and import turns into six empty items each.
const Contact Bianchi { 7, "Bianchi", "Anna" };
// A negative group, and packed strings with two items instead of six: the export must cope with
// both.
const Contact Verdi { -1, "Verdi", "Luca", "1", "2", "3", "", "Casa|Ufficio|", "a|b" };
const Contact Neri { 0, "Neri", "Gino", "02 55", "347 9", "02 56", "gino@neri.it", FormCaptions,
    "|||||compleanno 3/5|" };

ChooseFileName Answer(const std::string& name)
{
    // The name is captured by copy, since the argument is often a temporary that is gone before
    // the chooser is called.
    return [name] { return name; };
}

// A chooser that must not be asked.
ChooseFileName NotAsked()
{
    return [] {
        ADD_FAILURE() << "the file name was asked";
        return std::string("x.txt");
    };
}

class Exchange : public ::testing::Test {
protected:
    // Writes Casa.pab anew each time, so a case in a loop starts from its own book although state
    // and table are reused.
    void Open(const std::string& bookBytes, TrashView view = TrashView::Hide)
    {
        WriteFileBytes("Casa.pab", bookBytes);
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", view), OpenResult::Opened);
    }
    // Builds the list of present row numbers in their new order and hands it to Reorder. Rows move
    // in the table while the book file stays as it is, so display order and record order differ
    // afterwards. Equal surnames keep their order.
    void SortBySurname()
    {
        std::vector<std::uint32_t> order(static_cast<std::size_t>(table.Count()));
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return table.Row(int(a)).Caption.View() < table.Row(int(b)).Caption.View();
        });
        table.Reorder(order);
    }
    ImportResult Import(const std::string& name) { return ImportFile(state, table, Answer(name)); }
    ImportResult ImportText(const std::string& text)
    {
        WriteFileBytes("in.txt", text);
        return Import("in.txt");
    }
    // Looks for names that begin with ".quibro-" in the test's directory, which is also where the
    // relative names given to export and import end up.
    bool TemporaryFileLeft() const
    {
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with(".quibro-"))
                return true;
        }
        return false;
    }

    TempBookDir dir;
    BookState state;
    ContactTable table;
};

TEST_F(Exchange, ExportWritesTheTableInDisplayOrderByteForByte)
{
    struct Case {
        const char* what;
        TrashView view;
        const char* golden;
    };
    const Case cases[] = {
        { "shown trash is exported with group 7", TrashView::Show, "export_shown_trash.txt" },
        { "hidden trash is left out", TrashView::Hide, "export_hidden_trash.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(BookWith(Named, { Rossi, Bianchi, Verdi, Neri }), c.view);
        SortBySurname();
        // The answer has no extension; the export adds ".txt", so the result is read from
        // "uscita.txt".
        ASSERT_EQ(ExportBook(state, table, Answer("uscita")), ExportResult::Done);
        EXPECT_EQ(FileBytes("uscita.txt"), FileBytes(DataDir + c.golden));
        EXPECT_FALSE(TemporaryFileLeft());
    }
}

TEST_F(Exchange, ImportReadsEveryKindOfLine)
{
    Open(BookBytes(std::vector<Contact> {}));
    const ImportResult result = Import(DataDir + "every_line.txt");
    EXPECT_EQ(result.Result, ImportResult::Done);
    EXPECT_EQ(result.Added, 7);
    EXPECT_EQ(result.Dropped, 1); // the second Rossi: extra fields are not compared

    // A new book has the names in Defaults. The four blank ones here show that the import replaces
    // all seven names, not just those that have a text.
    const GroupList groups { "Amici       ", "Lavoro      ", "Fam         ", std::string(12, ' '),
        std::string(12, ' '), std::string(12, ' '), std::string(12, ' ') };
    // Six items of 50 letters and a bar make 306 characters. The packed field holds 255, which is
    // exactly five items of 51, so the "f" item is lost whole.
    std::string values;
    for (char c = 'a'; c <= 'f'; ++c)
        values += std::string(50, c) + "|";
    // Texts are cut to their fields: 12 characters for names and mobile, 15 for phone and fax, 40
    // for the mail, 80 for the captions. In "Verdi" a bar inside the name moves the later fields
    // on by one, so "Luca" lands in the phone and the mail address becomes the first caption.
    // Group 9 is kept as read.
    const std::vector<Contact> expected {
        { 0, "Rossi", "Mario", "06 1234", "333 111", "06 9999", "mario@rossi.it", FormCaptions,
            "06 2|06 3||335 2|m2@x.it|Citt\xe0|" },
        { 7, "Cestinato", "Uno", "", "", "", "", NoItems, NoItems },
        { -1, "Negativo", "Due", "", "", "", "", NoItems, NoItems },
        { 3, "Senza", "Barra", "1", "2", "3", "", NoItems, NoItems },
        { 4, "Verdi", "Gian", "Luca", "5", "6", "7", "v@x.it" + NoItems, NoItems },
        { 5, "Abcdefghijkl", "Nome lungo o", "012345678901234", "012345678901", "012345678901234",
            std::string(40, 'm'),
            std::string("Didascalia 1..|Didascalia 2..|Didascalia 3..|Didascalia 4..|Didascalia 5..|Didas"),
            values.substr(0, 255) },
        { 9, "Nove", "Gruppo", "", "", "", "", NoItems, NoItems },
    };
    EXPECT_EQ(FileBytes("Casa.pab"), BookWith(groups, expected));
    EXPECT_EQ(state.GroupNames[2], "Fam         ");
    // Seven contacts take the numbers 1 to 7 after the header, so the next free one is 8.
    EXPECT_EQ(state.NextRecordNo, 8);
    ASSERT_EQ(table.Count(), 7);
    EXPECT_EQ(table.Row(1).Picture, TrashGroup); // in the trash at once, with the trash hidden
    EXPECT_EQ(table.Row(6).RecordNo, 7);
}

TEST_F(Exchange, AFieldOf255CharactersStopsTheImportAndKeepsWhatCameBefore)
{
    Open(BookBytes(std::vector<Contact> {}));
    EXPECT_EQ(ErrorOf([&] { Import(DataDir + "range_error.txt"); }), "Range check error");
    // The import doesn't roll back: contacts from the lines before the bad one are already in the
    // book. File, rows and next record number must agree on these two.
    const std::vector<Contact> kept {
        { 0, "Prima", "Uno", "", "", "", "", NoItems, NoItems },
        { 0, std::string(12, 'L'), "Lunga", "", "", "", "", NoItems, NoItems },
    };
    EXPECT_EQ(FileBytes("Casa.pab"), BookWith(Defaults, kept));
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(state.NextRecordNo, 3);
}

TEST_F(Exchange, ExportThenImportIntoANewBookGivesTheSameContacts)
{
    Open(BookWith(Named, { Rossi, Bianchi, Verdi, Neri }), TrashView::Show);
    // The import appends in the order of the file, so sorting here is what puts Bianchi, Neri and
    // Rossi in that order in the new book.
    SortBySurname();
    ASSERT_EQ(ExportBook(state, table, Answer("uscita.txt")), ExportResult::Done);

    WriteFileBytes("Nuova.pab", BookBytes(std::vector<Contact> {}));
    // The same state and table move on to the new book; the rows of Casa.pab must be gone, or the
    // import would find duplicates.
    ASSERT_EQ(OpenBook(state, table, "Nuova.pab", "", TrashView::Hide), OpenResult::Opened);
    const ImportResult first = Import("uscita.txt");
    EXPECT_EQ(first.Added, 3);
    EXPECT_EQ(first.Dropped, 0);
    // Verdi's negative group is written as "-1:", which import does not recognise; Bianchi's
    // empty packed strings come back as six empty items.
    Contact bianchi = Bianchi;
    bianchi.captions = bianchi.values = NoItems;
    const std::string imported = BookWith(Named, { bianchi, Neri, Rossi });
    EXPECT_EQ(FileBytes("Nuova.pab"), imported);

    // Bianchi is dropped as well although the trash is hidden, because the first import gave it a
    // row and duplicates are looked for among the rows.
    const ImportResult second = Import("uscita.txt");
    EXPECT_EQ(second.Added, 0);
    EXPECT_EQ(second.Dropped, 3);
    EXPECT_EQ(FileBytes("Nuova.pab"), imported);
}

TEST_F(Exchange, ImportDropsOnlyContactsEqualToARowOfTheTable)
{
    struct Case {
        const char* what;
        TrashView view;
        std::string lines;
        int added;
    };
    const std::string rossi = "0:Rossi|Mario|1|2|3|m@x.it|";
    const Case cases[] = {
        { "the same contact", TrashView::Hide, rossi + "\r\n", 0 },
        { "another group and other extra fields", TrashView::Hide, "3" + rossi.substr(1) + "a|b|\r\n", 0 },
        { "one letter in another case", TrashView::Hide, "0:rossi|Mario|1|2|3|m@x.it|\r\n", 1 },
        { "another mail address", TrashView::Hide, "0:Rossi|Mario|1|2|3|m@y.it|\r\n", 1 },
        { "equal to a shown trashed contact", TrashView::Show, "0:Bianchi|Anna|||||\r\n", 0 },
        { "equal to a hidden trashed contact", TrashView::Hide, "0:Bianchi|Anna|||||\r\n", 1 },
        { "a new contact twice in the file", TrashView::Hide, "0:Neri|Gino|||||\r\n0:Neri|Gino|||||\r\n", 1 },
        { "lines ended by LF alone", TrashView::Hide, "0:Neri|Gino|||||\n0:Gialli|Ugo|||||\n", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(BookBytes({ { 0, "Rossi", "Mario", "1", "2", "3", "m@x.it" }, Bianchi }), c.view);
        // One row with the trash hidden and two with it shown, while the next record number is 3
        // in both views because Bianchi takes up a record either way.
        const int rows = table.Count();
        const std::uint16_t next = state.NextRecordNo;
        const ImportResult result = ImportText(c.lines);
        EXPECT_EQ(result.Added, c.added);
        EXPECT_EQ(table.Count(), rows + c.added);
        EXPECT_EQ(state.NextRecordNo, next + c.added);
        // The 3 stands for the header, Rossi and Bianchi. Dropped contacts must not leave a record
        // behind.
        EXPECT_EQ(fs::file_size("Casa.pab"), RecordSize * (3 + c.added));
    }
}

// A number too long for its field is written in a shorter form of the same number, or cut as
// the format always did; either way a line says so, naming the contact.
TEST_F(Exchange, ImportFitsNumbersAndSaysSo)
{
    // A mobile holds 12 characters. "+39 347 123 4567" without its spaces still has 13, so the
    // prefix goes too and 10 remain. A phone or fax holds 15: "+39 06 1234 5678 9" fits with 14
    // once the spaces are out. The last fax has 17 even without spaces, so it is cut as it was
    // written and the report keeps the whole number.
    const struct {
        const char* what;
        std::string lines;
        Contact stored;
        std::vector<std::string> report;
    } cases[] = {
        { "as written", "0:Rossi|Anna|06 1|347 1234567|06 2||\r\n",
            { 0, "Rossi", "Anna", "06 1", "347 1234567", "06 2", "", NoItems, NoItems }, {} },
        { "an Italian mobile in its national form", "0:Rossi|Anna||+39 347 123 4567|||\r\n",
            { 0, "Rossi", "Anna", "", "3471234567", "", "", NoItems, NoItems },
            { "riga 1 (Rossi Anna): \"Cellulare\" scritto senza +39 \u2192 3471234567" } },
        { "a landline without spaces", "0:Rossi|Anna|+39 06 1234 5678 9||||\r\n",
            { 0, "Rossi", "Anna", "+3906123456789", "", "", "", NoItems, NoItems },
            { "riga 1 (Rossi Anna): \"Telefono\" scritto senza spazi n\u00e9 segni \u2192 +3906123456789" } },
        { "too long in any form", "0:Rossi|Anna|||+44 7911 123 456 789 0||\r\n",
            { 0, "Rossi", "Anna", "", "", "+44 7911 123 45", "", NoItems, NoItems },
            { "riga 1 (Rossi Anna): \"Fax\" tagliato a 15 caratteri, numero intero \u2192 +44 7911 123 456 "
              "789 0" } },
        { "a contact without names, on its line", "x\r\n0:|||+39 347 123 4567||a@b.it|\r\n",
            { 0, "", "", "", "3471234567", "", "a@b.it", NoItems, NoItems },
            { "riga 2 (a@b.it): \"Cellulare\" scritto senza +39 \u2192 3471234567" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(BookBytes(std::vector<Contact> {}));
        // The skipped "x" line in the last case adds nothing, but it counts as a line, so the
        // report speaks of "riga 2".
        const ImportResult result = ImportText(c.lines);
        EXPECT_EQ(result.Added, 1);
        EXPECT_EQ(result.Report, c.report);
        EXPECT_EQ(FileBytes("Casa.pab"), BookWith(Defaults, { c.stored }));
    }
}

// A duplicate needs no record number, so it is dropped also when the book is full.
TEST_F(Exchange, AFullBookStillDropsDuplicates)
{
    // 65 535 records of zeros are a header and 65 534 empty contacts of group 0.
    WriteFileBytes("Casa.pab", BookBytes(std::vector<Contact> {}));
    // Growing a file this way fills it with zeros, which saves building the empty contacts one by
    // one.
    fs::resize_file("Casa.pab", MaxRecords * RecordSize);
    ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
    // An empty contact equals the rows made from the zero records, so it must be dropped before a
    // record number is sought. The new contact below does need one and fails, leaving the file at
    // its size.
    const ImportResult result = ImportText("0:||||||\r\n");
    EXPECT_EQ(result.Added, 0);
    EXPECT_EQ(result.Dropped, 1);
    EXPECT_EQ(ErrorOf([&] { ImportText("0:Nuovo||||||\r\n"); }), "Range check error");
    EXPECT_EQ(fs::file_size("Casa.pab"), MaxRecords * RecordSize);
}

TEST_F(Exchange, NothingIsAskedWithoutRowsOrWithoutBook)
{
    // Open isn't called here, so state and table are as constructed. Both commands must return
    // before they reach the chooser.
    EXPECT_EQ(ExportBook(state, table, NotAsked()), ExportResult::NothingToExport);
    EXPECT_EQ(ImportFile(state, table, NotAsked()).Result, ImportResult::NoBookOpen);
}

TEST_F(Exchange, CancelWritesNothing)
{
    const std::string book = BookBytes({ Rossi });
    Open(book);
    EXPECT_EQ(ExportBook(state, table, Answer("")), ExportResult::Cancelled);
    EXPECT_EQ(ImportFile(state, table, Answer("")).Result, ImportResult::Cancelled);
    EXPECT_EQ(FileBytes("Casa.pab"), book);
    // Counts the entries of the directory. The one allowed is Casa.pab, so neither an output file
    // nor a temporary one may have appeared.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(Exchange, AFailedExportLeavesAnEarlierFileAsItWas)
{
    Open(BookBytes({ Rossi }));
    WriteFileBytes("uscita.txt", "prima");
    // The rows are already loaded, so the export gets past its check for an empty table and fails
    // when it goes back to the book file for the records. The earlier output must not have been
    // emptied by then.
    fs::remove("Casa.pab");
    EXPECT_EQ(ErrorOf([&] { ExportBook(state, table, Answer("uscita.txt")); }), "File not found");
    EXPECT_EQ(FileBytes("uscita.txt"), "prima");
    EXPECT_FALSE(TemporaryFileLeft());
}

TEST_F(Exchange, ABookCutByAnotherProgramStopsTheExport)
{
    Open(BookBytes({ Rossi, Neri }));
    // Two records remain, the header and Rossi. Neri still has a row in the table, but its record
    // 2 now lies past the end of the file.
    fs::resize_file("Casa.pab", 2 * RecordSize);
    EXPECT_EQ(ErrorOf([&] { ExportBook(state, table, Answer("uscita.txt")); }),
        "La rubrica è stata modificata da un altro programma: viene riaperta");
    EXPECT_FALSE(fs::exists("uscita.txt"));
    EXPECT_FALSE(TemporaryFileLeft());
}

TEST_F(Exchange, AMissingImportFileChangesNothing)
{
    const std::string book = BookBytes({ Rossi });
    Open(book);
    EXPECT_EQ(ErrorOf([&] { Import("manca.txt"); }), "File not found");
    EXPECT_EQ(FileBytes("Casa.pab"), book);
    EXPECT_EQ(table.Count(), 1);
}

TEST(ExportFileName, AppendsTxtUnlessTheNameHoldsIt)
{
    const std::string longName(300, 'a');
    // 254 ASCII bytes, then a two-byte UTF-8 letter across the cut.
    const std::string acrossCut = std::string(254, 'a') + "\xc3\xa0" + "b";
    // The test for "txt" ignores case and covers the whole path, so the folder "txt" is enough to
    // leave "rubrica" without an extension, while "tx.t" isn't. A longer name is cut to 255 bytes
    // before ".txt" is added. In acrossCut byte 255 is the first half of a letter, so the cut
    // falls back to 254 and drops the letter whole.
    const struct {
        std::string chosen, expected;
    } cases[] = {
        { "rubrica", "rubrica.txt" },
        { "rubrica.TXT", "rubrica.TXT" },
        { "dati.Txt", "dati.Txt" },
        { "/home/utente/txt/rubrica", "/home/utente/txt/rubrica" },
        { "contatti.csv", "contatti.csv.txt" },
        { "tx.t", "tx.t.txt" },
        { longName, std::string(255, 'a') + ".txt" },
        { acrossCut, std::string(254, 'a') + ".txt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileName(c.chosen), c.expected) << c.chosen;
}

// Both long commands report their progress now and then: each report further on, the last at the
// end; the export counts rows, the import bytes.
TEST_F(Exchange, TheCoreReportsProgressNowAndThen)
{
    constexpr int Contacts = 2000;
    std::vector<Contact> contacts;
    // "Cognome1999" has 11 characters and fits the surname's 12, so the surnames stay distinct and
    // the import drops none of them.
    for (int i = 0; i < Contacts; ++i)
        contacts.push_back({ i % 7, "Cognome" + std::to_string(i), "Nome" });
    struct Report {
        std::size_t done, total;
    };
    for (const bool importing : { false, true }) {
        SCOPED_TRACE(importing ? "import: bytes" : "export: rows");
        Open(BookBytes(contacts), TrashView::Show);
        std::vector<Report> reports;
        const ExchangeProgress record = [&](std::size_t done, std::size_t total) {
            reports.push_back({ done, total });
        };
        // The export measures its progress in rows, 2000 here. The import replaces this with the
        // size of its file in bytes.
        std::size_t total = Contacts;
        if (importing) {
            // This export only provides the file to import. The empty book opened next keeps its
            // contacts from being dropped as duplicates.
            ExportBook(state, table, Answer("contatti.txt"));
            Open(BookBytes({}), TrashView::Show);
            EXPECT_EQ(ImportFile(state, table, Answer("contatti.txt"), record).Added, Contacts);
            total = fs::file_size("contatti.txt");
        } else {
            EXPECT_EQ(ExportBook(state, table, Answer("contatti.txt"), record), ExportResult::Done);
        }
        ASSERT_GE(reports.size(), 2u);
        // At most 20 reports for 2000 contacts, so the callback can't be called for every row or
        // line.
        EXPECT_LE(reports.size(), std::size_t { Contacts / 100 });
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].total, total);
            // The first report has none before it to compare with. From the second on an equal
            // value fails too, so the end can't be reported twice.
            if (i > 0) {
                EXPECT_GT(reports[i].done, reports[i - 1].done);
            }
        }
        EXPECT_EQ(reports.back().done, total);
    }
}

} // namespace
