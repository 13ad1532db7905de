/*
 * Saves contacts to an open book and moves them to the trash, then compares the three things that
 * must agree: the rows of the table, the next record number in the state, and the bytes of the
 * file. The expected bytes are those of a book built directly from the contacts that should
 * result. Where a command fails or has nothing to do, the tests check that what was there before
 * is kept.
 */
#include "book/commit.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class Commit : public ::testing::Test {
protected:
    // Replaces the file and loads it again, so each pass of a loop starts from the same book
    // whatever the pass before did. With the default view, contacts in the trash have no row.
    void Open(const std::vector<Contact>& contacts, TrashView view = TrashView::Hide)
    {
        WriteFileBytes("Casa.pab", BookBytes(contacts));
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", view), OpenResult::Opened);
    }
    // The null row asks for a new record rather than an update. The result is false when the
    // contact was dropped as a duplicate.
    bool Add(const Contact& c, CommitMode mode = CommitMode::WriteUnlessDuplicate)
    {
        return CommitRecord(state, table, RecordOf(c), nullptr, mode);
    }
    TempBookDir dir;
    BookState state;
    ContactTable table;
};

// Every field is filled and the texts differ, so a field lost or put in another's place shows in
// the bytes.
const Contact Rossi { 1, "Rossi", "Mario", "02 123", "333 1", "02 9", "mario@x.it", "a|", "b|" };

TEST_F(Commit, AppendWritesTheNextRecordAndAddsARow)
{
    Open({ { 0, "Uno" } });
    EXPECT_TRUE(Add(Rossi, CommitMode::Write));
    // Records count from 1 and rows from 0: the book of one contact had 2 as its next number, the
    // new contact took it and stands in row 1.
    EXPECT_EQ(state.NextRecordNo, 3);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Row(1).RecordNo, 2);
    EXPECT_EQ(table.Row(1).SubItems[4], "mario@x.it");
    EXPECT_EQ(FileBytes("Casa.pab"), BookBytes({ { 0, "Uno" }, Rossi }));
}

TEST_F(Commit, UpdateReplacesTheRecordAndClearsTheMark)
{
    Open({ { 0, "Uno" }, { 1, "Due" } });
    ContactRow& row = table.Row(1);
    // Set only in the table, so that the update has a mark to clear.
    row.SubItems.MailMark = "M";
    CommitRecord(state, table, RecordOf({ 7, "Nuovo" }), &row, CommitMode::Write);
    EXPECT_EQ(row.Caption, "Nuovo");
    EXPECT_EQ(row.Picture, 7) << "the trash picture whatever the trash option";
    EXPECT_EQ(row.SubItems[MailMarkItem], "");
    // An update keeps its record number: two contacts, and the next is still 3.
    EXPECT_EQ(state.NextRecordNo, 3);
    EXPECT_EQ(FileBytes("Casa.pab"), BookBytes({ { 0, "Uno" }, { 7, "Nuovo" } }));
}

TEST_F(Commit, DuplicateDropCases)
{
    // A new contact is compared with the rows of the table, so an equal one in the hidden trash
    // does not stop it. Letter case counts here, unlike in the search for duplicates over the
    // whole book.
    struct Case {
        const char* what;
        TrashView view;
        Contact add;
        bool added;
    } cases[] = {
        { "equal to a shown row", TrashView::Hide, Rossi, false },
        { "group, mark and extra fields are not compared", TrashView::Hide,
            { 5, "Rossi", "Mario", "02 123", "333 1", "02 9", "mario@x.it", "x|", "y|" }, false },
        { "a letter's case differs", TrashView::Hide,
            { 1, "rossi", "Mario", "02 123", "333 1", "02 9", "mario@x.it" }, true },
        { "mail differs", TrashView::Hide, { 1, "Rossi", "Mario", "02 123", "333 1", "02 9", "mario@y.it" },
            true },
        { "equal to a hidden trashed contact", TrashView::Hide, { 1, "Bianchi", "Anna" }, true },
        { "equal to a shown trashed contact", TrashView::Show, { 1, "Bianchi", "Anna" }, false },
    };
    for (const Case& c : cases) {
        Open({ Rossi, { 7, "Bianchi", "Anna" } }, c.view);
        const auto size = fs::file_size("Casa.pab");
        const int next = state.NextRecordNo;
        const int rows = table.Count();
        EXPECT_EQ(Add(c.add), c.added) << c.what;
        EXPECT_EQ(state.NextRecordNo, next + (c.added ? 1 : 0)) << c.what;
        EXPECT_EQ(table.Count(), rows + (c.added ? 1 : 0)) << c.what;
        // An added contact makes the file longer by exactly one record; a dropped one writes none.
        EXPECT_EQ(fs::file_size("Casa.pab"), size + (c.added ? RecordSize : 0)) << c.what;
    }
}

TEST_F(Commit, TheSameContactTwiceInOneImportIsStoredOnce)
{
    Open({});
    EXPECT_TRUE(Add(Rossi));
    EXPECT_FALSE(Add(Rossi));
    // This turns the only Rossi into Altro. If the old text stayed in the index, the next Add
    // would be dropped as a duplicate of a contact that is gone.
    CommitRecord(state, table, RecordOf({ 0, "Altro" }), &table.Row(0), CommitMode::Write);
    EXPECT_TRUE(Add(Rossi)) << "the index follows an update";
    EXPECT_EQ(table.Count(), 2);
}

TEST_F(Commit, FullBookTakesNoMoreContactsAndRecordZeroIsSafe)
{
    Open({});
    const std::string before = FileBytes("Casa.pab");
    // The largest number 16 bits hold; one more would wrap to 0. Setting it here spares writing a
    // book that long.
    state.NextRecordNo = 65535;
    EXPECT_EQ(ErrorOf([&] { CommitRecord(state, table, RecordOf(Rossi), nullptr, CommitMode::Write); }),
        "Range check error");
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(state.NextRecordNo, 65535);
    EXPECT_EQ(FileBytes("Casa.pab"), before);
}

TEST_F(Commit, FailedAppendTakesItsRowBack)
{
    Open({ { 0, "Uno" } });
    // The book is open in the state but its file is gone, so the append fails at the file; the row
    // and the record number must be as before it.
    fs::remove("Casa.pab");
    EXPECT_EQ(ErrorOf([&] { CommitRecord(state, table, RecordOf(Rossi), nullptr, CommitMode::Write); }),
        "File not found");
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(state.NextRecordNo, 2);
}

TEST_F(Commit, TrashSelectedShownOrHidden)
{
    // Every byte of a trashed record but its group stays as it was.
    Contact tre = Rossi;
    // Tre has all the other fields of Rossi, so a trashing that touched more than the group would
    // change the bytes compared below.
    tre.surname = "Tre";
    Contact trashedTre = tre;
    trashedTre.group = 7;
    const std::vector<Contact> book { { 0, "Uno" }, { 1, "Due" }, tre };
    for (TrashView now : { TrashView::Show, TrashView::Hide }) {
        Open(book);
        // An unselected row lies between the two. With the trash hidden, taking out row 0 moves
        // Tre from 2 to 1, and the right rows must still go.
        table.Row(0).Selected = true;
        table.Row(2).Selected = true;
        TrashSelected(state, table, now);
        if (now == TrashView::Show) {
            ASSERT_EQ(table.Count(), 3);
            EXPECT_EQ(table.Row(0).Picture, 7);
            EXPECT_EQ(table.Row(1).Picture, 1);
            EXPECT_EQ(table.Row(2).Picture, 7);
            EXPECT_EQ(table.Row(2).SavedPicture, NoSavedPicture);
        } else {
            ASSERT_EQ(table.Count(), 1);
            EXPECT_EQ(table.Row(0).Caption, "Due");
        }
        // The view decides only which rows stay; the file is the same either way.
        EXPECT_EQ(FileBytes("Casa.pab"), BookBytes({ { 7, "Uno" }, { 1, "Due" }, trashedTre }));
    }
}

// Every selected record is found as shown before the first is trashed: one that another program
// changed, first or last of the selection, stops the command with nothing written.
TEST_F(Commit, TrashStopsBeforeAnyWriteWhenOneSelectedRecordChanged)
{
    // With row 2 changed, checking and writing one record at a time would have trashed Uno before
    // the change was found.
    for (const int changed : { 0, 2 }) {
        SCOPED_TRACE("changed row " + std::to_string(changed));
        Open({ { 0, "Uno" }, { 1, "Due" }, { 2, "Tre" } });
        table.Row(0).Selected = true;
        table.Row(2).Selected = true;
        BookRecord other = RecordOf({ 2, "Altro" });
        // Records lie scrambled in the file, and this one is written to it directly, not through
        // CommitRecord.
        ScrambleRecord(other);
        // Writing past the state leaves it with the record as it was at opening, as when another
        // program writes.
        BookFile file("Casa.pab");
        file.Write(table.Row(changed).RecordNo, other);
        file.Close();
        const std::string before = FileBytes("Casa.pab");
        EXPECT_EQ(ErrorOf([&] { TrashSelected(state, table, TrashView::Hide); }),
            "La rubrica è stata modificata da un altro programma: viene riaperta");
        EXPECT_EQ(FileBytes("Casa.pab"), before);
        EXPECT_EQ(table.Count(), 3);
    }
}

TEST_F(Commit, TrashWithNothingSelectedChangesNothing)
{
    Open({ { 0, "Uno" } });
    const std::string before = FileBytes("Casa.pab");
    TrashSelected(state, table, TrashView::Hide);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(FileBytes("Casa.pab"), before);
}

TEST_F(Commit, TrashOfADeletedBookReportsAndKeepsRows)
{
    Open({ { 0, "Uno" } });
    table.Row(0).Selected = true;
    fs::remove("Casa.pab");
    EXPECT_EQ(ErrorOf([&] { TrashSelected(state, table, TrashView::Hide); }), "File not found");
    // The hidden view would take the row out, but only once the file has been written.
    EXPECT_EQ(table.Count(), 1);
}

} // namespace
