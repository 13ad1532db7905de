// Export and import go through the files in blocks: lines and records that meet a block's
// edge, lines longer than the reader holds, and a file far larger than the memory it needs.

#include "book/open_book.h"
#include "exchange/exchange.h"
#include "exchange/exchange_format.h"
#include "support/address_limit.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/table_rows.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Contacts whose lines all differ in length, so that block edges fall everywhere in them.
std::vector<Contact> Varied(int count)
{
    // Contact 25, for example, is group 4, "S25", a first name of one "n" (25 % 12), phone "175"
    // and a mail of 25 "m". First names stop at 11 characters and mails at 39, so they fit their
    // fields uncut. The numbered surnames keep two contacts from being equal, which an import
    // would drop as duplicates.
    std::vector<Contact> contacts;
    for (int i = 0; i < count; ++i)
        contacts.push_back(
            { i % 7, "S" + std::to_string(i), std::string(static_cast<std::size_t>(i % 12), 'n'),
                std::to_string(i * 7), "", "", std::string(static_cast<std::size_t>(i % 40), 'm') });
    return contacts;
}

std::vector<std::string> SurnamesOf(const std::vector<Contact>& contacts)
{
    std::vector<std::string> surnames;
    for (const Contact& c : contacts)
        surnames.push_back(c.surname);
    return surnames;
}

class ExchangeBlocks : public ::testing::Test {
protected:
    void OpenNew() { Open(BookBytes(std::vector<Contact> {})); }
    // Returns void because ASSERT_EQ can't be used in a function that returns a value.
    void Open(const std::string& bookBytes)
    {
        WriteFileBytes("Casa.pab", bookBytes);
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Show), OpenResult::Opened);
    }
    // The chooser answers "in.txt" each time, so a test has to write that file before it calls
    // this.
    ImportResult Import()
    {
        return ImportFile(state, table, [] { return std::string("in.txt"); });
    }

    TempBookDir dir;
    BookState state;
    ContactTable table;
};

TEST_F(ExchangeBlocks, ExportReadsEveryRecordInAnyOrderAcrossItsBlocks)
{
    const std::vector<Contact> contacts = Varied(2 * 146 + 3);
    Open(BookBytes(contacts));
    std::vector<std::uint32_t> order(contacts.size());
    std::iota(order.begin(), order.end(), 0u);
    for (const bool reversed : { false, true }) {
        SCOPED_TRACE(reversed ? "rows in reverse" : "rows in record order");
        // Reorder takes row indices in their new order, here 294 down to 0. The record numbers
        // stay with their rows, so the export has to read the book file backwards.
        if (reversed)
            table.Reorder({ order.rbegin(), order.rend() });
        std::string expected;
        AppendGroupLine(expected, state.GroupNames);
        // Record 0 is the header and contacts count from 1, so the row of record 1 belongs to
        // contacts[0].
        for (int i = 0; i < table.Count(); ++i)
            AppendContactLine(expected, RecordOf(contacts[table.Row(i).RecordNo - 1u]));
        ASSERT_EQ(ExportBook(state, table, [] { return std::string("uscita.txt"); }), ExportResult::Done);
        EXPECT_EQ(FileBytes("uscita.txt"), expected);
    }
}

TEST_F(ExchangeBlocks, ImportReadsLinesAcrossItsBlocks)
{
    // The first line ends with its "\r" as the last byte of the first block of 64 KiB and its
    // "\n" as the first of the second; the last line has no line end at all.
    const std::vector<Contact> contacts = Varied(3000);
    // The "x" fill bytes 0 to 65534, which puts "\r" at 65535 and "\n" at 65536. The line has no
    // group and colon in front, so it is skipped and doesn't count in Added.
    std::string text = std::string(65535, 'x') + "\r\n";
    for (const Contact& c : contacts)
        AppendContactLine(text, RecordOf(c));
    text.resize(text.size() - 2);
    WriteFileBytes("in.txt", text);
    OpenNew();
    EXPECT_EQ(Import().Added, 3000);
    EXPECT_EQ(Surnames(table), SurnamesOf(contacts));
    std::vector<Contact> stored = contacts;
    // Varied leaves both packed strings empty, but a record made from a line holds six items in
    // each, here six empty ones.
    for (Contact& c : stored)
        c.captions = c.values = "||||||";
    EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(stored));
}

TEST_F(ExchangeBlocks, ALineLongerThanTheReaderHoldsImportsAsTheWholeLineWould)
{
    const std::string far(100000, 'z');
    // With the bar after "Lungo" these make 17, and the one added in the second case is the
    // eighteenth. The long field after it belongs to no item of the record, so its length isn't
    // checked.
    const std::string bars(16, '|');
    // A field of 100000 characters that ends in a bar breaks the limit of 254 and stops the import
    // before "Dopo" is reached. Without a bar the same text is no field at all: the first name
    // stays empty and the import goes on.
    const struct {
        const char* what;
        std::string line;
        const char* message;
        std::vector<std::string> surnames;
    } cases[] = {
        { "a field whose bar lies past the cut", "1:Lungo|Mario|" + far + "|\r\n", "Range check error", {} },
        { "a bar past the cut, after the eighteenth", "1:Lungo|Mario" + bars + "|" + far + "|\r\n", "",
            { "Lungo", "Dopo" } },
        { "a last field without bar running past the cut", "1:Lungo|" + far + "\r\n", "",
            { "Lungo", "Dopo" } },
        { "a skipped line", "x" + far + "|\r\n", "", { "Dopo" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The short second line shows whether the reader finds the next line start after dropping
        // the rest of the long one.
        WriteFileBytes("in.txt", c.line + "0:Dopo|||||\r\n");
        OpenNew();
        EXPECT_EQ(ErrorOf([&] { Import(); }), c.message);
        EXPECT_EQ(Surnames(table), c.surnames);
    }
}

TEST_F(ExchangeBlocks, AnImportOfAHugeFileNeedsLittleMemory)
{
    // 256 MiB of one skipped line, a hole in the file that costs no disk, between two contacts.
    const std::string first = "0:Primo|||||\r\n", last = "\n0:Ultimo|||||\r\n";
    const off_t size = off_t { 256 } << 20;
    const int fd = open("in.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, first.data(), first.size(), 0), static_cast<ssize_t>(first.size()));
    // Writing at 256 MiB leaves a gap that reads as zeros. The "\n" that opens this text ends the
    // line of zeros, so "Ultimo" starts on a line of its own.
    ASSERT_EQ(pwrite(fd, last.data(), last.size(), size), static_cast<ssize_t>(last.size()));
    close(fd);
    OpenNew();
    rusage before {}, after {};
    // ru_maxrss is the highest use so far and doesn't fall when memory is freed, so the difference
    // is what the import adds to the earlier peak. Linux counts it in kilobytes, which makes the
    // limit 32 MiB, an eighth of the file.
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(Import().Added, 2);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes more at the peak";
    EXPECT_EQ(Surnames(table), (std::vector<std::string> { "Primo", "Ultimo" }));
}

TEST_F(ExchangeBlocks, AnImportOutOfMemoryStopsWithWholeRecordsOnly)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer aborts on a failed allocation instead of throwing";
#else
    constexpr int Lines = 60000;
    std::string text;
    // The number in surname, phone and mail makes each line differ, so none is dropped as a
    // duplicate and the row count can be compared with the number of lines.
    for (int i = 0; i < Lines; ++i)
        text += "0:S" + std::to_string(i) + "|Nome|" + std::to_string(i) + "|||nome." + std::to_string(i)
            + "@esempio.it|\r\n";
    WriteFileBytes("in.txt", text);
    OpenNew();
    ExpectStopWithWholeContacts(
        "Casa.pab", Lines, [&] { Import(); }, [&] { return table.Count(); });
#endif
}

} // namespace
