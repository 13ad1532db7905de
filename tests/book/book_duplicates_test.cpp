/*
 * Searches an open book for duplicate contacts and checks the groups found, the pairs the user
 * keeps apart and the messages of failures. Each test writes a book file, opens it into the shared
 * state and table, and names contacts by record number, counted from 1 in the order written. Pairs
 * kept apart lie in a file beside the book, so they outlast a reopening.
 */
#include "book/book_duplicates.h"

#include "book/distinct_pairs.h"

#include "book/open_book.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class BookDuplicates : public ::testing::Test {
protected:
    // Writes the book anew, so a test may call it again with another view. A failed ASSERT leaves
    // only this function, not the test.
    void Open(const std::vector<Contact>& contacts, TrashView view = TrashView::Hide)
    {
        WriteFileBytes("Casa.pab", BookBytes(contacts));
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", view), OpenResult::Opened);
    }
    std::vector<std::vector<std::uint16_t>> Groups()
    {
        std::vector<std::vector<std::uint16_t>> groups;
        for (const DuplicateGroup& g : FindBookDuplicates(state, table))
            groups.push_back(g.Records);
        return groups;
    }
    TempBookDir dir;
    BookState state;
    ContactTable table;
};

// Swapped has no phone, so only its names, in the other order, can match Rossi. Trashed matches by
// name when letter case is ignored.
const Contact Rossi { 0, "Rossi", "Mario", "06 1" };
const Contact Swapped { 0, "Mario", "Rossi" };
const Contact Trashed { TrashGroup, "ROSSI", "mario" };

TEST_F(BookDuplicates, TheTrashCountsOnlyWhenShown)
{
    Open({ Rossi, Trashed, { 0, "Verdi", "Anna" } });
    EXPECT_EQ(Groups(), (std::vector<std::vector<std::uint16_t>> {}));
    Open({ Rossi, Trashed, { 0, "Verdi", "Anna" } }, TrashView::Show);
    EXPECT_EQ(Groups(), (std::vector<std::vector<std::uint16_t>> { { 1, 2 } }));
}

TEST_F(BookDuplicates, PairsKeptApartStayApartUntilAContactChanges)
{
    // Record 1 matches 2 by name and 3 by phone. With 1 and 2 kept apart, 2 shares nothing with 3
    // and drops out of the group.
    Open({ Rossi, Swapped, { 0, "Verdi", "Anna", "06 1" } });
    KeepApart(state, ReadContacts(state, table, { 1, 2 }));
    EXPECT_EQ(Groups(), (std::vector<std::vector<std::uint16_t>> { { 1, 3 } }));
    KeepApart(state, ReadContacts(state, table, { 1, 3 }));
    EXPECT_EQ(Groups(), (std::vector<std::vector<std::uint16_t>> {}));
    const std::string pairs = FileBytes(DistinctPairsName("Casa.pab"));
    EXPECT_EQ(pairs.find("Rossi"), std::string::npos) << "no text of a contact";

    // Another name is another contact, offered again; the pairs file stays as it was.
    WriteFileBytes(
        "Casa.pab", BookBytes({ Rossi, { 0, "Mario", "Rossi", "06 1" }, { 0, "Verdi", "Anna", "06 1" } }));
    ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
    // Records 1 and 3 are unchanged and their pair stays in the file, yet both match the new 2,
    // which now has the phone too, so one group holds all three.
    EXPECT_EQ(Groups(), (std::vector<std::vector<std::uint16_t>> { { 1, 2, 3 } }));
    EXPECT_EQ(FileBytes(DistinctPairsName("Casa.pab")), pairs);

    // The pairs go with their book, so a later book of the same name does not inherit them.
    DeleteBook("Casa.pab");
    EXPECT_FALSE(fs::exists(DistinctPairsName("Casa.pab")));
}

TEST_F(BookDuplicates, ADamagedPairsFileIsNamed)
{
    Open({ Rossi, Swapped });
    WriteFileBytes(DistinctPairsName("Casa.pab"), "not a list\n");
    EXPECT_EQ(ErrorOf([] { DistinctPairs::Load("Casa.pab"); }),
        "File dei contatti distinti non leggibile, da eliminare: Casa.pab.distinti");
}

TEST_F(BookDuplicates, AContactNoLongerInTheTableIsNamed)
{
    // Record 2 is in the file, but with the trash hidden it has no row.
    Open({ Rossi, Trashed });
    EXPECT_EQ(ErrorOf([&] {
        ReadContacts(state, table, { 1, 2 });
    }),
        "Il contatto del record 2 non è più nella tabella");
}

TEST_F(BookDuplicates, TheFullestContactHasTheMostFields)
{
    EXPECT_EQ(FilledFields(RecordOf({ 0, "Rossi", "", "06 1", "", "", "", "a|b|", "x||" })), 3u);
    EXPECT_EQ(FilledFields(RecordOf({})), 0u);
}

} // namespace
