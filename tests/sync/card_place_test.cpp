// The sync's rules on a place that answers as a server may: a card changed between the look and
// the write, a card refused; and a run cancelled by its caller.

#include "sync/card_folder.h"
#include "sync/sync_fixture.h"
#include "sync/sync_place.h"

#include "store/book_lock.h"

#include <gtest/gtest.h>

namespace sync_test {
namespace {

    // The folder, with a server's answers to the writes of chosen cards.
    class ServerLikeFolder : public CardFolder {
    public:
        using CardFolder::CardFolder;

        // Before the write of the card that holds what, another client writes changed in its place
        // (once): the write is refused as a server refuses it, with 412.
        std::string ChangeBefore, Changed;
        // A card that holds this is refused, as a server refuses a card too large.
        std::string Refuse;

        CardStamp Write(const std::string& name, std::string_view text, const CardStamp* seen) override
        {
            if (!Refuse.empty() && text.find(Refuse) != std::string_view::npos)
                throw CardRefused(name + ": scheda rifiutata dal server (HTTP 413)");
            if (!ChangeBefore.empty() && seen && Read(name).find(ChangeBefore) != std::string::npos) {
                ChangeBefore.clear();
                CardFolder::Write(name, Changed, nullptr);
                throw CardChangedMeanwhile { name };
            }
            return CardFolder::Write(name, text, seen);
        }
    };

    SyncResult SyncWith(CardPlace& place, SyncControl* control = nullptr)
    {
        const BookLock lock(Book, LockKind::Exclusive);
        BookState state;
        ContactTable table;
        std::vector<BookRecord> stored;
        EXPECT_EQ(OpenBook(state, table, Book, "", TrashView::Show, &stored), OpenResult::Opened);
        return SyncWithPlace(state, table, std::move(stored), place, LoadSyncState(SyncStateName(Book)),
            control, [](SyncState&, bool) {});
    }

    TEST(CardPlace, ACardChangedBetweenTheLookAndTheWriteIsReadAgainAndNothingOfItIsLost)
    {
        BookAndFolder f;
        f.Sync();
        f.Edit("Verdi", [](BookRecord& r) { r.Phone.Assign("02 200"); });
        ServerLikeFolder place(CardFolderPath(Folder));
        place.ChangeBefore = "N:Verdi;";
        place.Changed = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:altro\r\nFN:Anna Verdi\r\nN:Verdi;Anna;;;\r\n"
                        "TEL;TYPE=voice:02 300\r\nEND:VCARD\r\n";
        const SyncResult result = SyncWith(place);
        EXPECT_EQ(result.Counts.Conflicts, 1) << "a change on both sides, found at the write";
        EXPECT_EQ(f.FolderCards(),
            (std::vector<std::string> { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 200", "Verdi 02 300" }));
        EXPECT_EQ(f.BookContacts(),
            (std::vector<std::string> {
                "0 Rossi 02 1", "1 Verdi 02 200", "2 Bianchi 02 3", "7 Neri 02 4", "0 Verdi 02 300" }));
        EXPECT_EQ(f.Sync().Counts, SyncCounts {}) << "in step";
    }

    TEST(CardPlace, AConflictFoundAgainAfterTheCardChangedMeanwhileIsToldForEachCopy)
    {
        // The copy of 02 250, made before the write that failed, stays with its line; the card
        // written again as it was makes no second copy and no second line.
        const struct {
            const char* meanwhile;
            int conflicts;
            std::vector<std::string> cards;
        } cases[] = {
            { "02 300", 2, { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 200", "Verdi 02 250", "Verdi 02 300" } },
            { "02 250", 1, { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 200", "Verdi 02 250" } },
        };
        for (const auto& c : cases) {
            BookAndFolder f;
            f.Sync();
            f.Edit("Verdi", [](BookRecord& r) { r.Phone.Assign("02 200"); });
            f.EditCard("Verdi", "02 2", "02 250");
            ServerLikeFolder place(CardFolderPath(Folder));
            place.ChangeBefore = "02 250";
            place.Changed = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:altro\r\nFN:Anna Verdi\r\nN:Verdi;Anna;;;\r\n"
                            "TEL;TYPE=voice:"
                + std::string(c.meanwhile) + "\r\nEND:VCARD\r\n";
            const SyncResult result = SyncWith(place);
            EXPECT_EQ(result.Counts.Conflicts, c.conflicts) << c.meanwhile;
            EXPECT_EQ(result.Report.size(), static_cast<std::size_t>(c.conflicts)) << c.meanwhile;
            EXPECT_EQ(f.FolderCards(), c.cards) << "each version the card had is kept";
            EXPECT_EQ(f.Sync().Counts, SyncCounts {}) << "in step";
        }
    }

    TEST(CardPlace, ARefusedCardIsReportedByNameAndTheRunGoesOn)
    {
        BookAndFolder f;
        f.Sync();
        f.Edit("Verdi", [](BookRecord& r) { r.Phone.Assign("02 200"); });
        f.Edit("Rossi", [](BookRecord& r) { r.Phone.Assign("02 100"); });
        ServerLikeFolder place(CardFolderPath(Folder));
        place.Refuse = "02 100";
        const SyncResult result = SyncWith(place);
        ASSERT_EQ(result.Report.size(), 1u);
        EXPECT_EQ(result.Report[0],
            f.CardOf("Rossi").filename().string() + ": scheda rifiutata dal server (HTTP 413)");
        EXPECT_EQ(result.Counts.Written, 1);
        EXPECT_EQ(
            f.FolderCards(), (std::vector<std::string> { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 200" }));
        EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 1, 0, 0 })) << "the next run writes it";
    }

    TEST(CardPlace, ACancelStopsBetweenTwoContactsAndKeepsWhatWasDone)
    {
        BookAndFolder f;
        f.Sync();
        f.Edit("Rossi", [](BookRecord& r) { r.Phone.Assign("02 100"); });
        f.Edit("Bianchi", [](BookRecord& r) { r.Phone.Assign("02 300"); });
        std::vector<std::size_t> told;
        SyncControl* self = nullptr;
        SyncControl control([&](std::size_t done, std::size_t total) {
            told.push_back(done);
            EXPECT_EQ(total, 7u); // four entries, three cards
            if (done == 1)
                self->Cancel(); // once Rossi is done
        });
        self = &control;
        CardFolder place(CardFolderPath(Folder));
        const SyncResult result = SyncWith(place, &control);
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(told, (std::vector<std::size_t> { 0, 1 }));
        EXPECT_EQ(result.Counts.Written, 1);
        EXPECT_EQ(
            f.FolderCards(), (std::vector<std::string> { "Bianchi 02 3", "Rossi 02 100", "Verdi 02 2" }));
        EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 1, 0, 0 }))
            << "the next run does the rest, no more";
        EXPECT_EQ(f.Sync().Counts, SyncCounts {});
    }

} // namespace
} // namespace sync_test
