#include "sync_fixture.h"

#include "book/merge_contacts.h"

namespace sync_test {
namespace {

    // A merge changes the kept contact and trashes the others: the next sync rewrites one card
    // and deletes the others', and a sync after it finds nothing to do.
    TEST(MergeAndSync, OneCardUpdatedTheOthersDeleted)
    {
        BookAndFolder f;
        ASSERT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 3, 0, 0 }));
        {
            BookState state;
            ContactTable table;
            ASSERT_EQ(OpenBook(state, table, Book, "", TrashView::Hide), OpenResult::Opened);
            // Rossi keeps Verdi's and Bianchi's numbers in extra fields.
            ASSERT_EQ(
                MergeContacts(state, table, table.Row(0), { &table.Row(1), &table.Row(2) }, TrashView::Hide),
                2);
        }
        const SyncResult merged = f.Sync();
        EXPECT_EQ(merged.Counts, (SyncCounts { 0, 0, 0, 1, 2, 0 }));
        EXPECT_EQ(merged.Report, std::vector<std::string> {});
        EXPECT_EQ(f.FolderCards(), std::vector<std::string> { "Rossi 02 1" });
        const std::string card = FileBytes(f.CardOf("Rossi"));
        EXPECT_NE(card.find("02 2"), std::string::npos) << card;
        EXPECT_NE(card.find("02 3"), std::string::npos) << card;
        EXPECT_EQ(f.BookContacts(),
            (std::vector<std::string> { "0 Rossi 02 1", "7 Verdi 02 2", "7 Bianchi 02 3", "7 Neri 02 4" }));
        EXPECT_EQ(f.Sync().Counts, SyncCounts {});
    }

} // namespace
} // namespace sync_test
