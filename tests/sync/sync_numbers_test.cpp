// One number in its national and international forms is one value to the sync.
#include "sync_fixture.h"

namespace sync_test {
namespace {

    TEST(SyncNumbers, ACardsNumberRewrittenInAnotherFormIsNoChange)
    {
        // A +39 or 0039 prefix, spaces, dashes and brackets do not make another number: "0039-021"
        // equals "02 1". Another country's prefix or one more digit does, and the book then takes
        // the card's text as written.
        const struct {
            const char* cardNumber;
            bool change;
            const char* bookPhone;
        } cases[] = {
            { "+39 02 1", false, "02 1" },
            { "0039-021", false, "02 1" },
            { "(02) 1", false, "02 1" },
            { "+44 02 1", true, "+44 02 1" },
            { "02 12", true, "02 12" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cardNumber);
            BookAndFolder f;
            f.Sync();
            // The colon and the line end make the match cover the whole value of the TEL line.
            f.EditCard("Rossi", ":02 1\r\n", std::string(":") + c.cardNumber + "\r\n");
            // Taken after the edit and before the second sync, so the last check shows whether
            // that sync rewrote the file.
            const std::string card = FileBytes(f.CardOf("Rossi"));
            EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, c.change ? 1 : 0, 0, 0, 0, 0 }));
            EXPECT_EQ(f.Record("Rossi").Phone.Str(), c.bookPhone);
            EXPECT_EQ(FileBytes(f.CardOf("Rossi")), card) << "the card keeps its own form";
        }
    }

    // A phone's card of a contact the book holds already, its mobile written as phones write it.
    TEST(SyncNumbers, AtTheFirstSyncACardWithTheInternationalFormIsTheContactsCard)
    {
        BookAndFolder f;
        f.Edit("Rossi", [](BookRecord& r) {
            r.Phone.Assign("06 1234 5678");
            r.Mobile.Assign("3471234567");
        });
        // No sync has run yet, so there is no folder and no earlier link between card and contact
        // to go by.
        fs::create_directory(Folder);
        WriteFileBytes(fs::path(Folder) / "rossi.vcf",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:rossi\r\nN:Rossi;Mario;;;\r\nFN:Mario Rossi\r\n"
            "TEL;TYPE=voice:+39 06 1234 5678\r\nTEL;TYPE=cell:+39 347 123 4567\r\nEND:VCARD\r\n");
        const SyncResult result = f.Sync();
        // The two cards written are those of Verdi and Bianchi. Rossi is matched to rossi.vcf, and
        // Neri is in the trash and gets none.
        EXPECT_EQ(result.Counts, (SyncCounts { 0, 0, 0, 2, 0, 0 })) << "linked, not added";
        EXPECT_EQ(f.Record("Rossi").Phone.Str(), "06 1234 5678");
        EXPECT_EQ(f.Record("Rossi").Mobile.Str(), "3471234567");
    }

} // namespace
} // namespace sync_test
