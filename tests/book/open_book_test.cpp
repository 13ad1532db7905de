/*
 * Exercises OpenBook on real files in a temporary directory: what ends up in the table, the book
 * state and the file for each way of treating the trash. Records are loaded in file order, and
 * Empty also rewrites the file without the trashed ones. A refused password comes back as an
 * OpenResult, a damaged or missing file as an exception, and either way no book may count as open
 * afterwards. State and table are reused within a test, so later openings also have to replace
 * what earlier ones left.
 */
#include "book/open_book.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/table_rows.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<int> RecordNumbers(const ContactTable& t)
{
    std::vector<int> v;
    for (int i = 0; i < t.Count(); ++i)
        v.push_back(t.Row(i).RecordNo);
    return v;
}

class OpenBookTest : public ::testing::Test {
protected:
    // An empty string means that OpenBook threw nothing, which includes a refused password, since
    // its result is dropped here.
    std::string Error(const std::string& name, TrashView view)
    {
        return ErrorOf([&] { OpenBook(state, table, name, "", view); });
    }
    TempBookDir dir;
    BookState state;
    ContactTable table;
};

// Records 1 to 4 with group bytes 0, 7, 2, 7.
const std::vector<Contact> WorkedExample = { { 0, "Uno" }, { 7, "Due" }, { 2, "Tre" }, { 7, "Quattro" } };

TEST_F(OpenBookTest, WorkedExampleForEachTrashOption)
{
    // Hide keeps the numbers of the file, so Tre stays record 3 and the next number is still 5.
    // Empty takes records 2 and 4 out, which moves Tre up to record 2 and makes 3 the next number.
    struct Case {
        TrashView view;
        std::vector<int> records;
        std::vector<std::string> surnames;
        std::vector<int> pictures;
        int next;
        std::vector<Contact> fileAfter;
    } cases[] = {
        { TrashView::Show, { 1, 2, 3, 4 }, { "Uno", "Due", "Tre", "Quattro" }, { 0, 7, 2, 7 }, 5,
            WorkedExample },
        { TrashView::Hide, { 1, 3 }, { "Uno", "Tre" }, { 0, 2 }, 5, WorkedExample },
        { TrashView::Empty, { 1, 2 }, { "Uno", "Tre" }, { 0, 2 }, 3, { { 0, "Uno" }, { 2, "Tre" } } },
    };
    for (const Case& c : cases) {
        WriteFileBytes("Casa.pab", BookBytes(WorkedExample));
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", c.view), OpenResult::Opened);
        EXPECT_EQ(RecordNumbers(table), c.records);
        EXPECT_EQ(Surnames(table), c.surnames);
        std::vector<int> pictures;
        for (int i = 0; i < table.Count(); ++i)
            pictures.push_back(table.Row(i).Picture);
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(state.NextRecordNo, c.next);
        EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(c.fileAfter));
        EXPECT_EQ(state.BookFileName, "Casa.pab");
        EXPECT_EQ(state.GroupNames[7], "Cestino");
    }
}

TEST_F(OpenBookTest, EmptyingKeepsPermissionsAndLeavesNoTemporaryFile)
{
    // The four bytes after the last record make no whole record and are gone after the rewrite.
    // The permissions set next, 0640, differ from the 0644 usual for a new file, so a rewrite that
    // does not carry them over is noticed.
    WriteFileBytes("Casa.pab", BookBytes(WorkedExample) + "coda");
    fs::permissions("Casa.pab", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    OpenBook(state, table, "Casa.pab", "", TrashView::Empty);
    EXPECT_EQ(fs::status("Casa.pab").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(OpenBookTest, EmptyingWithNothingTrashedWritesNothing)
{
    const std::string bytes = BookBytes({ { 0, "Uno" }, { 1, "Due" } }) + "coda";
    WriteFileBytes("Casa.pab", bytes);
    OpenBook(state, table, "Casa.pab", "", TrashView::Empty);
    EXPECT_EQ(FileBytes("Casa.pab"), bytes) << "not even the partial record is cut";
}

TEST_F(OpenBookTest, EmptyingOnlyTheLastRecordCutsItOff)
{
    // Group 8 lies beyond the trash's own 7 and is emptied as trash too. With that record gone the
    // file ends after record 1, and 2 is the next number.
    WriteFileBytes("Casa.pab", BookBytes({ { 0, "Uno" }, { 8, "Due" } }));
    OpenBook(state, table, "Casa.pab", "", TrashView::Empty);
    EXPECT_EQ(FileBytes("Casa.pab"), BookBytes({ { 0, "Uno" } }));
    EXPECT_EQ(state.NextRecordNo, 2);
}

TEST_F(OpenBookTest, FailedEmptyingLeavesTheBookExactlyAsItWas)
{
    const std::string bytes = BookBytes(WorkedExample);
    WriteFileBytes("Casa.pab", bytes);
    // The file itself is open to everyone, so that the refusal comes from its directory. The
    // opening has to run unprivileged because permission bits do not hold root back.
    fs::permissions("Casa.pab", fs::perms::all);
    // The directory takes no new file, so the rewrite cannot even start.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string message = RunUnprivileged([] {
        BookState s;
        ContactTable t;
        try {
            OpenBook(s, t, "Casa.pab", "", TrashView::Empty);
        } catch (const RunError& e) {
            return std::string(e.what()) + (s.BookFileName.empty() ? "" : " but open");
        }
        return std::string("opened");
    });
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(FileBytes("Casa.pab"), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(OpenBookTest, PasswordCases)
{
    struct Case {
        const char* what;
        std::string stored, typed;
        OpenResult result;
    } cases[] = {
        { "no password, anything typed", "", "qualcosa", OpenResult::Opened },
        { "right password", "Segreto", "Segreto", OpenResult::Opened },
        { "nothing typed", "Segreto", "", OpenResult::PasswordNeeded },
        { "wrong password", "Segreto", "sbagliata", OpenResult::PasswordWrong },
        { "case counts", "Segreto", "segreto", OpenResult::PasswordWrong },
        { "ten characters", "0123456789", "0123456789", OpenResult::Opened },
    };
    for (const Case& c : cases) {
        WriteFileBytes("Casa.pab", BookBytes({ { 1, "Rossi" } }, c.stored));
        // A marker that differs from the names in the file, to tell whether the header's names
        // were taken over.
        state.GroupNames[0] = "prima       ";
        EXPECT_EQ(OpenBook(state, table, "Casa.pab", c.typed, TrashView::Hide), c.result) << c.what;
        if (c.result == OpenResult::Opened) {
            EXPECT_EQ(state.BookFileName, "Casa.pab") << c.what;
            EXPECT_EQ(table.Count(), 1) << c.what;
            EXPECT_EQ(state.GroupNames[0], "Gruppo 0    ") << c.what;
        } else {
            // Where the case before opened the book, as before "nothing typed", the empty name and
            // table show that a refused opening also closes the book that was open.
            EXPECT_EQ(state.BookFileName, "") << c.what;
            EXPECT_EQ(table.Count(), 0) << c.what;
            EXPECT_EQ(state.GroupNames[0], "prima       ") << "a refused opening keeps the names";
        }
    }
}

TEST_F(OpenBookTest, HeaderOnlyBookOpensEmpty)
{
    WriteFileBytes("Casa.pab", BookBytes({}));
    EXPECT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(state.NextRecordNo, 1);
}

TEST_F(OpenBookTest, DamagedStringInATrashedRecordStopsEveryOption)
{
    // Each offset is that of a string's length byte within the record: mail has its length byte at
    // 72 and then 40 characters, so captions begin at 72 + 1 + 40 = 113. Lengths 41 and 81 are one
    // above the capacity, the smallest excess there is.
    const struct {
        const char* what;
        std::size_t at;
        char length;
    } damages[] = {
        { "mail length beyond its capacity of 40", 72, 41 },
        { "captions length beyond their capacity of 80, a field no row shows", 113, 81 },
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = BookBytes({ { 0, "Uno" }, { 7, "Due" }, { 0, "Tre" } });
        // Record 0 is the header and record 1 is Uno, so this hits Due, the trashed one.
        bytes[2 * RecordSize + d.at] = d.length;
        // Hide shows no row for Due and Empty would drop it, yet both must check its strings;
        // Empty has to do so before it replaces the file, which is compared below.
        for (TrashView view : { TrashView::Show, TrashView::Hide, TrashView::Empty }) {
            WriteFileBytes("Casa.pab", bytes);
            EXPECT_EQ(Error("Casa.pab", view), "Range check error");
            EXPECT_EQ(state.BookFileName, "") << "a half-loaded book never counts as open";
            EXPECT_EQ(Surnames(table), std::vector<std::string> { "Uno" }) << "rows loaded so far stay";
            EXPECT_EQ(FileBytes("Casa.pab"), bytes);
        }
    }
}

TEST_F(OpenBookTest, ABookOpenedAgainAndAgainNeedsNoMoreMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back on purpose";
#endif
    std::vector<Contact> contacts;
    for (std::uint32_t i = 1; i < MaxRecords; ++i)
        contacts.push_back({ 0, "Rossi" + std::to_string(i), "Mario", std::to_string(i), "", "",
            "mario." + std::to_string(i) + "@esempio.it" });
    WriteFileBytes("Casa.pab", BookBytes(contacts));
    // A large allocation given back first, as a window does with an export: from then on the
    // allocator serves large blocks from its heap, where the rows' blocks must not pile up.
    delete new std::vector<char>(std::size_t { 32 } << 20, 1);
    // ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux, and
    // does not go down again. The first reading already includes one full table, so the difference
    // is what the ten further openings added.
    const auto peakKb = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Show), OpenResult::Opened);
    const long first = peakKb();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Show), OpenResult::Opened);
    EXPECT_EQ(table.Count(), static_cast<int>(MaxRecords - 1));
    EXPECT_LT(peakKb() - first, 8 * 1024) << "kilobytes more at the peak after ten more openings";
}

TEST_F(OpenBookTest, SizeLimits)
{
    WriteFileBytes("corto.pab", std::string(449, '\0'));
    EXPECT_EQ(Error("corto.pab", TrashView::Hide), "Range check error");
    EXPECT_EQ(state.BookFileName, "");

    fs::resize_file("corto.pab", 0);
    {
        std::ofstream big("grande.pab", std::ios::binary);
        // Seeking to the last byte and writing just that one gives the file the length of 65,536
        // records without writing the rest.
        big.seekp(static_cast<std::streamoff>(65536 * RecordSize) - 1);
        big.put('\0');
    }
    EXPECT_EQ(Error("grande.pab", TrashView::Hide), "Range check error");
    // One record less fits: the header leaves 65,534 contacts, and the next number, 65,535, is the
    // highest that 16 bits can hold. The zero bytes read as an empty password and group 0, so the
    // book opens and Hide leaves no record out.
    fs::resize_file("grande.pab", 65535 * RecordSize);
    EXPECT_EQ(Error("grande.pab", TrashView::Hide), "")
        << "65,535 records, header included, is the largest book";
    EXPECT_EQ(table.Count(), 65534);
    EXPECT_EQ(state.NextRecordNo, 65535);
}

TEST_F(OpenBookTest, MissingBookAndLongName)
{
    EXPECT_EQ(Error("assente.pab", TrashView::Hide), "File not found");
    EXPECT_EQ(state.BookFileName, "");
    // The name has 35 characters and must reach the state uncut.
    const std::string longName = "un nome molto lungo oltre venti.pab";
    WriteFileBytes(longName, BookBytes({ { 0, "Rossi" } }));
    EXPECT_EQ(Error(longName, TrashView::Hide), "");
    EXPECT_EQ(state.BookFileName, longName);
}

TEST_F(OpenBookTest, GroupNamesReachTheSelector)
{
    std::array<std::string, 8> shown;
    // The names are copied at the moment of the call, so a call made before they are loaded would
    // leave the wrong ones here.
    state.GroupNamesApplied = [&](const BookState& s) { shown = s.GroupNames; };
    WriteFileBytes("Casa.pab", BookBytes({}));
    OpenBook(state, table, "Casa.pab", "", TrashView::Hide);
    EXPECT_EQ(shown[6], "Gruppo 6    ");
    EXPECT_EQ(shown[7], "Cestino");
}

} // namespace
