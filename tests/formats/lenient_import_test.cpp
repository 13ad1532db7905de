// Cards as phones and programs really write them, each compared whole with what the book must
// hold, and an import of a file far larger than the memory it needs.

#include "formats/contact_import.h"

#include "base/report_reasons.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "support/address_limit.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/table_rows.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const std::string DataDir = QUIBRO_TEST_DATA "/vcard/";
// These strings and the reason texts below are copied into LandingCases while the globals are
// initialised, in order of definition, so they have to stay above it.
const std::string FormCaptions = "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";
const std::string CompanyCaptions = "Azienda|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";

// Shared by the tests of this file and, through OutOfMemory, by the parameterised one. The member
// order matters: dir is built first and destroyed last, so state and table live within the life of
// the temporary directory.
class LenientImport : public ::testing::Test {
protected:
    // Starts from a book without contacts. Tests that loop over cases call it each time, because
    // contacts left from one case could be dropped as duplicates in the next and spoil the counts.
    void OpenNew()
    {
        WriteFileBytes("Casa.pab", BookBytes(std::vector<Contact> {}));
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
    }
    ImportResult Import(const std::string& path, std::optional<ContactFormat> format = std::nullopt)
    {
        return ImportContacts(
            state, table, [&] { return path; }, format);
    }

    TempBookDir dir;
    BookState state;
    ContactTable table;
};

// A name of two and two characters outside Windows-1252, and the reasons the cards give.
const std::string Japanese = "?"
                             "? ?"
                             "?";
// Each of these tails is put behind the line number and name, and where needed the property, so
// the expected lines differ from one another only in that front part.
const std::string Not1252 = ": caratteri non ammessi sostituiti con \"?\"";
const std::string LeftOut = ": proprietà che la rubrica non tiene, lasciata fuori";
const std::string NoProperty = ": riga che non è una proprietà vCard, ignorata";
struct LandingCase {
    const char* file;
    std::vector<Contact> contacts;
    std::vector<std::string> report;
};
// A card is stored when it is complete, so in nested_agent.vcf the inner card of Neri comes before
// Gialli, whose AGENT line holds it. In organisation_only.vcf the company stands in for the
// missing name: "Ferramenta Rossi" is cut to the 12 characters "Ferramenta R" as surname and kept
// whole under Azienda. The card there without anything to keep is reported and adds no contact.
const LandingCase LandingCases[] = {
    { "iphone_crcrlf.vcf",
        { { 0, "Rossi", "Mario", "06 5551234", "347 1234567", "", "mario@rossi.it", FormCaptions, "||||||" },
            { 0, "Bianchi", "Anna", "", "333 7654321", "", "", FormCaptions,
                "|||||Vicina di casa, terzo piano|" },
            { 0, "Neri", "Paolo", "02 5558888", "347 7654321", "06 5557777", "", FormCaptions, "||||||" } },
        { "riga 10 (Rossi Mario): \"PHOTO\"" + LeftOut, "riga 29 (Neri Paolo): \"X-ABLABEL\"" + LeftOut } },
    { "android_21.vcf",
        { { 0, "Bianchi", "Anna", "", "333 1234567", "", "anna@bianchi.it",
              "Indirizzo|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", "Via Garibaldi 12||||||" },
            { 0, "Verdi", "Luca", "011 555123", "", "", "", FormCaptions, "||||||" } },
        { "riga 3 (Bianchi Anna)" + NoProperty, "riga 7 (Bianchi Anna)" + NoProperty,
            "riga 12 (Verdi Luca)" + NoProperty } },
    { "charsets.vcf",
        { { 0, "??", "??", "", "090 12345678", "", "taro@noto.example.jp", FormCaptions, "||||||" },
            { 0, "M\xfcller", "J\xfcrgen", "030 5551234", "", "", "", FormCaptions, "|||||Prezzo 5 \x80|" } },
        { "riga 3 (" + Japanese + "): \"Cognome\"" + Not1252,
            "riga 3 (" + Japanese + "): \"Nome\"" + Not1252 } },
    { "nested_agent.vcf",
        { { 0, "Neri", "Sara", "02 5550102", "", "", "", FormCaptions, "||||||" },
            { 0, "Gialli", "Paolo", "02 5550101", "", "", "paolo@gialli.it", FormCaptions, "||||||" } },
        { "riga 5 (Gialli Paolo): \"AGENT\"" + LeftOut } },
    { "organisation_only.vcf",
        { { 0, "Bike Shop", "", "06 5557788", "", "", "", CompanyCaptions, "Bike Shop, Vendite||||||" },
            { 0, "Ferramenta R", "", "", "", "", "info@ferramenta.example", CompanyCaptions,
                "Ferramenta Rossi||||||" } },
        { "riga 10 (Ferramenta R): \"Cognome\" tagliato a 12 caratteri",
            "riga 13: contatto senza alcun campo della rubrica, saltato" } },
    { "display_name_only.vcf",
        { { 0, "Mustermann", "Heiko", "", "", "", "heiko@mustermann.example", FormCaptions, "||||||" },
            { 0, "Rossi", "Mario", "06 1112233", "", "", "", FormCaptions, "||||||" },
            { 0, "Verdi", "Anna Maria", "", "347 9998877", "", "", CompanyCaptions, "Verdi SpA||||||" },
            // A display name that is only the card's mail is no name (our own cards say so).
            { 0, "", "", "", "", "", "studio@verdi.example", CompanyCaptions, "Studio Verdi||||||" } },
        {} },
};

TEST_F(LenientImport, EveryCardLandsWhole)
{
    for (const LandingCase& c : LandingCases) {
        SCOPED_TRACE(c.file);
        OpenNew();
        const ImportResult result = Import(DataDir + c.file);
        EXPECT_EQ(result.Added, static_cast<int>(c.contacts.size()));
        EXPECT_EQ(result.Dropped, 0);
        EXPECT_EQ(result.Report, c.report);
        // Comparing the whole file also catches bytes left in unused fields and records beyond the
        // expected ones.
        EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(c.contacts));
        // Every card that holds anything is counted once: added the first time, a duplicate after.
        const ImportResult again = Import(DataDir + c.file);
        EXPECT_EQ(again.Added, 0);
        EXPECT_EQ(again.Dropped, static_cast<int>(c.contacts.size()));
    }
}

TEST_F(LenientImport, AFileWithoutContactsIsAnError)
{
    std::filesystem::create_directory("vuota");
    WriteFileBytes("testo.txt", "una lettera\r\nnon una rubrica\r\n");
    WriteFileBytes("intestazione.csv", "First Name,Last Name\r\n\r\n");
    WriteFileBytes("commento.vcf", "# Rubrica esportata\r\n\r\n");
    // testo.txt has neither a card nor a header to be known by, so its two cases name the format.
    // The others leave it to the content, except the last, where a folder asked for as CSV has a
    // message of its own.
    const struct {
        const char* what;
        std::string path;
        std::optional<ContactFormat> format;
        const char* message;
    } cases[] = {
        { "text read as cards", "testo.txt", ContactFormat::VCard, NoContactsMessage },
        { "text read as CSV", "testo.txt", ContactFormat::Csv, NoContactsMessage },
        { "a CSV header without rows", "intestazione.csv", std::nullopt, NoContactsMessage },
        { "a comment line alone", "commento.vcf", std::nullopt, NoContactsMessage },
        { "a folder without cards", "vuota", std::nullopt, NoContactsMessage },
        { "a folder read as CSV", "vuota", ContactFormat::Csv, CsvFolderMessage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenNew();
        EXPECT_EQ(ErrorOf([&] { Import(c.path, c.format); }), c.message);
        // The error must come without a row added, also where a header or a comment line was read
        // first.
        EXPECT_EQ(table.Count(), 0);
    }
}

TEST_F(LenientImport, AFileOfAFolderWithoutCardsIsReported)
{
    std::filesystem::create_directory("schede");
    // The lines end with a carriage return alone, and the card has a display name but no N line:
    // the name is split so that its last word, Bianchi, becomes the surname.
    WriteFileBytes("schede/a.vcf", "BEGIN:VCARD\rFN:Anna Bianchi\rTEL:06 1\rEND:VCARD\r");
    WriteFileBytes("schede/b.vcf", "nessuna scheda qui\n");
    OpenNew();
    const ImportResult result = Import("schede");
    EXPECT_EQ(result.Added, 1);
    // A folder's report lines begin with the name of the file they speak of. The file without
    // cards gets two: one for its stray text and one for the file as a whole, and the card of the
    // other file is still added.
    EXPECT_EQ(result.Report,
        (std::vector<std::string> { "b.vcf: riga 1: testo fuori da una scheda vCard, ignorato",
            "b.vcf: nessuna scheda vCard nel file, ignorato" }));
    EXPECT_EQ(Surnames(table), (std::vector<std::string> { "Bianchi" }));
}

// A row on one line longer than a line may be: the columns after the cut are gone, and the row
// says so.
TEST_F(LenientImport, ARowCutForItsLengthIsReported)
{
    const std::string header = "First Name,Last Name,Notes,Mobile Phone,E-mail Address\r\n";
    const std::string cut = "riga 2 (Rossi Mario): riga tagliata dopo 65536 byte, il resto perso";
    const std::string noteCut = "riga 2 (Rossi Mario): \"Note\" tagliato a 249 caratteri";
    // The 300,000 characters pass the limit of 65,536, so the mobile and mail columns behind the
    // note are lost; what is left of the note is then cut to its own 249, which gives two lines.
    // With 60,000 the row is 12 + 60,000 + 22 = 60,034 bytes long, under the limit, and only the
    // note is reported.
    const struct {
        const char* what;
        std::string note;
        std::vector<std::string> report;
    } cases[] = {
        { "a quoted note", "\"" + std::string(300000, 'x') + "\"", { cut, noteCut } },
        { "a note without quotes", std::string(300000, 'x'), { cut, noteCut } },
        { "a note just short of the cut", std::string(60000, 'x'), { noteCut } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(
            "lunga.csv", header + "Mario,Rossi," + c.note + ",3331234567,mario@x.it\r\nAnna,Bianchi,,,\r\n");
        OpenNew();
        const ImportResult result = Import("lunga.csv");
        EXPECT_EQ(result.Added, 2);
        EXPECT_EQ(result.Report, c.report);
        // Bianchi shows that reading goes on at the next row. In the quoted case the cut falls
        // inside open quotes, so the rest of the row must still be followed to its closing quote.
        EXPECT_EQ(Surnames(table), (std::vector<std::string> { "Rossi", "Bianchi" }));
    }
}

// 256 MiB of one line that is no card or row, a hole in the file that costs no disk, between two
// contacts.
TEST_F(LenientImport, AnImportOfAHugeFileNeedsLittleMemory)
{
    // In the CSV case first ends in the middle of a row, after three commas, and last begins with
    // the line end that closes it, so the hole belongs to a single row with too many fields. In
    // the vCard case the line feed before BEGIN does the same for the stray line.
    const struct {
        const char* file;
        std::string first, last;
    } cases[] = {
        { "grande.vcf", "BEGIN:VCARD\r\nN:Primo;;;;\r\nEND:VCARD\r\n",
            "\nBEGIN:VCARD\r\nN:Ultimo;;;;\r\nEND:VCARD\r\n" },
        { "grande.csv", "Last Name,First Name\r\nPrimo,\r\n,,,", "\r\nUltimo,\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // 1 << 28 is 268,435,456 bytes. Writing last at that offset leaves the gap after first
        // unwritten, and it reads as zero bytes.
        const off_t size = off_t(1) << 28;
        const int fd = open(c.file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, c.first.data(), c.first.size(), 0), static_cast<ssize_t>(c.first.size()));
        ASSERT_EQ(pwrite(fd, c.last.data(), c.last.size(), size), static_cast<ssize_t>(c.last.size()));
        close(fd);
        // The book is opened before the first measure, so the memory this takes is not put down to
        // the import.
        OpenNew();
        rusage before {}, after {};
        getrusage(RUSAGE_SELF, &before);
        const ImportResult result = Import(c.file);
        getrusage(RUSAGE_SELF, &after);
        // On Linux ru_maxrss is the highest memory use so far, in kilobytes, so the difference is
        // how far the import raised the peak. The bound is 32 MiB, an eighth of the file, which an
        // import holding the long line whole would pass.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes more at the peak";
        EXPECT_EQ(result.Added, 2);
        // The whole gap counts as one line or row, so it yields one report line whatever its
        // length.
        EXPECT_EQ(result.Report.size(), 1u);
        EXPECT_EQ(Surnames(table), (std::vector<std::string> { "Primo", "Ultimo" }));
        std::filesystem::remove(c.file);
    }
}

// Each format in a test of its own: memory the process freed before is room the child takes
// without growing.
constexpr int ManyContacts = 60000;

// Surname, number and mail carry the running number, so that no contact is a duplicate. The 60,000
// fit in a book, which takes 65,534 contacts, so the import cannot stop for a full book before
// memory runs out.
std::string ManyCards()
{
    std::string cards;
    for (int i = 0; i < ManyContacts; ++i) {
        const std::string n = std::to_string(i);
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:S" + n + ";Nome;;;\r\nTEL;TYPE=CELL:" + n
            + "\r\nEMAIL:nome." + n + "@esempio.it\r\nEND:VCARD\r\n";
    }
    return cards;
}

// Holds the same contacts as the cards, one to a row, so both formats are held to the same
// expected contacts.
std::string ManyRows()
{
    std::string rows = "Last Name,First Name,Mobile Phone,E-mail Address\r\n";
    for (int i = 0; i < ManyContacts; ++i) {
        const std::string n = std::to_string(i);
        rows += "S" + n + ",Nome," + n + ",nome." + n + "@esempio.it\r\n";
    }
    return rows;
}

// The parameter chooses the format: false for vCard, true for CSV. The names given at the end of
// the file must keep to the same meaning.
class OutOfMemory : public LenientImport, public ::testing::WithParamInterface<bool> { };

TEST_P(OutOfMemory, AnImportStopsWithWholeContactsOnly)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer aborts on a failed allocation instead of throwing";
#else
    const std::string file = GetParam() ? "molte.csv" : "molte.vcf";
    WriteFileBytes(file, GetParam() ? ManyRows() : ManyCards());
    OpenNew();
    // The row count goes in as a function, so that it can be read once the import has stopped; a
    // plain value would be taken before the import began.
    ExpectStopWithWholeContacts(
        "Casa.pab", ManyContacts, [&] { Import(file); }, [&] { return table.Count(); });
#endif
}

// A file written in pieces, so that the test holds none of it: head, then count times line, then
// tail.
void WriteRepeated(
    const char* name, const std::string& head, const std::string& line, int count, const std::string& tail)
{
    // Opened in binary mode so that the line ends reach the disk as given.
    FILE* out = std::fopen(name, "wb");
    ASSERT_NE(out, nullptr);
    // Blocks of 4096 lines save most of the write calls, and the remainder goes line by line:
    // 5,000,000 lines are 1,220 blocks and 2,880 single lines. A count below 4096 is written by
    // the second loop alone.
    std::string block;
    for (int i = 0; i < 4096; ++i)
        block += line;
    std::fwrite(head.data(), 1, head.size(), out);
    for (int i = 0; i < count / 4096; ++i)
        std::fwrite(block.data(), 1, block.size(), out);
    for (int i = 0; i < count % 4096; ++i)
        std::fwrite(line.data(), 1, line.size(), out);
    std::fwrite(tail.data(), 1, tail.size(), out);
    // fclose writes out what is still buffered, so its result shows whether that last part reached
    // the file.
    ASSERT_EQ(std::fclose(out), 0);
}

// Millions of report lines, in one card and in rows left out, in memory that does not grow with
// them: the report keeps its first lines and counts the rest, each under its reason.
TEST_F(LenientImport, AReportOfMillionsOfLinesNeedsLittleMemory)
{
    // The contact after the repeated lines proves that the import went on to the end. In the CSV
    // case a row of three fields under a header of two is left out, and the expected report has
    // one line beyond KeptLines for those it no longer holds.
    const struct {
        const char* file;
        std::string head, line;
        int count;
        std::string tail;
        std::size_t lines;
        const char* reason;
    } cases[] = {
        { "righe.vcf", "BEGIN:VCARD\r\nN:Rossi;Mario;;;\r\n", "x\r\n", 5000000,
            "END:VCARD\r\nBEGIN:VCARD\r\nN:Verdi;;;;\r\nEND:VCARD\r\n", 21,
            "riga che non è una proprietà vCard, ignorata" },
        { "righe.csv", "Last Name,First Name\r\nRossi,Mario\r\n", "a,b,c\r\n", 1000000, "Verdi,\r\n",
            BoundedReport::KeptLines + 1, "3 campi invece di 2, riga saltata" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The file is written before the address limit is set, so only the import has to live
        // within it.
        WriteRepeated(c.file, c.head, c.line, c.count, c.tail);
        OpenNew();
        // Declared out here because the import fills it in one callback and the check reads it in
        // the other.
        ImportResult result;
        // 48 << 20 is 48 MiB. Keeping 5,000,000 report lines of some 60 bytes each would take
        // about 300 MB, so an import that stored them could not finish.
        const std::string said = UnderAddressLimit(
            48 << 20, [&] { result = Import(c.file); },
            [&] {
                // Grouping joins the kept lines with the counted rest under their reason. One
                // group is expected, and its count must be the full number of lines written.
                const std::vector<ReasonCount> reasons = GroupReasons(result.Report);
                const bool right = result.Added == 2 && result.Report.size() == c.lines && reasons.size() == 1
                    && reasons[0].Reason == c.reason;
                // The callback can hand back one number only, so -1 stands for a wrong result of
                // whatever kind; it can match no expected count.
                return right ? static_cast<int>(reasons[0].Count) : -1;
            });
        EXPECT_EQ(said, "done " + std::to_string(c.count));
        std::filesystem::remove(c.file);
    }
}

// Bool() gives false and then true, and the lambda turns them into the test names VCard and Csv,
// matching the choice made from GetParam() in the test.
INSTANTIATE_TEST_SUITE_P(VCardAndCsv, OutOfMemory, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Csv" : "VCard"; });

} // namespace
