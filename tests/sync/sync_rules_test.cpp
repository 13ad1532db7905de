/*
 * Runs a table of changes through the sync and checks what each does to the book, the folder, the
 * counts and the report. Every case starts from a new BookAndFolder whose first sync writes three
 * cards; its change is then made on one side or both, and a second sync has to give the expected
 * result. A third sync must count nothing, which shows that the second left both sides in
 * agreement.
 */
#include "sync_fixture.h"

namespace sync_test {
namespace {

    // The last two members have defaults, so a case may leave them out. An omitted reportLines
    // still demands an empty report, while an empty lastReport skips its check.
    struct RuleCase {
        const char* what;
        std::function<void(BookAndFolder&)> change; // on either side, after the first sync
        // In order: contacts added, updated and trashed, cards written and deleted, conflicts.
        // Verdi changed on both sides gives { 1, 0, 0, 2, 0, 1 }.
        SyncCounts counts;
        std::vector<std::string> book; // BookContacts() after the sync
        std::vector<std::string> cards; // FolderCards() after the sync
        std::size_t reportLines = 0;
        std::string lastReport = {}; // the report's last line, when given
    };

    // Cases copies this list and the next while it is initialized, so both must stay defined above
    // it.
    const std::vector<std::string> FirstBook { "0 Rossi 02 1", "1 Verdi 02 2", "2 Bianchi 02 3",
        "7 Neri 02 4" };
    // Neri is missing because a contact in the trash has no card.
    const std::vector<std::string> FirstCards { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 2" };

    // Declared early because the lambdas in Cases call it.
    void SetPhone(BookAndFolder& f, const std::string& surname, const std::string& phone);

    // The expected cards are what FolderCards reads, not the files' raw text. In the case of the
    // long surname no card is written, yet the list shows "Verdiverdive", cut to 12 characters,
    // because ContactFromVCard cuts it on reading too.
    const RuleCase Cases[] = {
        { "nothing changed", [](BookAndFolder&) {}, {}, FirstBook, FirstCards },
        { "changed in the book: its card rewritten", [](BookAndFolder& f) { SetPhone(f, "Rossi", "02 9"); },
            { 0, 0, 0, 1, 0, 0 }, { "0 Rossi 02 9", "1 Verdi 02 2", "2 Bianchi 02 3", "7 Neri 02 4" },
            { "Bianchi 02 3", "Rossi 02 9", "Verdi 02 2" } },
        { "changed in the folder: the contact updated in place",
            [](BookAndFolder& f) { f.EditCard("Verdi", "TEL;TYPE=voice:02 2", "TEL;TYPE=voice:02 8"); },
            { 0, 1, 0, 0, 0, 0 }, { "0 Rossi 02 1", "1 Verdi 02 8", "2 Bianchi 02 3", "7 Neri 02 4" },
            { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 8" } },
        { "changed on both sides: the book's version in the card, the folder's a new contact",
            [](BookAndFolder& f) {
                // The two sides need different numbers to conflict. 02 5 stays in the old contact
                // and goes to its card; 02 6 becomes a fifth contact with a card of its own, hence
                // one contact added and two cards written.
                SetPhone(f, "Verdi", "02 5");
                f.EditCard("Verdi", "TEL;TYPE=voice:02 2", "TEL;TYPE=voice:02 6");
            },
            { 1, 0, 0, 2, 0, 1 },
            { "0 Rossi 02 1", "1 Verdi 02 5", "2 Bianchi 02 3", "7 Neri 02 4", "1 Verdi 02 6" },
            { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 5", "Verdi 02 6" }, 1 },
        { "changed in the folder with a text longer than its field: cut, with a report line",
            [](BookAndFolder& f) { f.EditCard("Verdi", "N:Verdi;", "N:Verdiverdiverdi;"); },
            { 0, 1, 0, 0, 0, 0 }, { "0 Rossi 02 1", "1 Verdiverdive 02 2", "2 Bianchi 02 3", "7 Neri 02 4" },
            { "Bianchi 02 3", "Rossi 02 1", "Verdiverdive 02 2" }, 1 },
        { "changed in the book, the card only in what the book does not hold: both kept, no conflict",
            [](BookAndFolder& f) {
                SetPhone(f, "Verdi", "02 5");
                // A photo has no field in the book, so the card does not count as changed against
                // the contact: one card is written and the conflict count stays 0.
                f.EditCard("Verdi", "END:VCARD", "PHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\nEND:VCARD");
            },
            { 0, 0, 0, 1, 0, 0 }, { "0 Rossi 02 1", "1 Verdi 02 5", "2 Bianchi 02 3", "7 Neri 02 4" },
            { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 5" } },
        { "moved to the trash in the book: its card deleted",
            [](BookAndFolder& f) { f.Edit("Bianchi", [](BookRecord& r) { r.Group = 7; }); },
            { 0, 0, 0, 0, 1, 0 }, { "0 Rossi 02 1", "1 Verdi 02 2", "7 Bianchi 02 3", "7 Neri 02 4" },
            { "Rossi 02 1", "Verdi 02 2" } },
        { "card deleted: the contact moves to the trash",
            [](BookAndFolder& f) { fs::remove(f.CardOf("Bianchi")); }, { 0, 0, 1, 0, 0, 0 },
            { "0 Rossi 02 1", "1 Verdi 02 2", "7 Bianchi 02 3", "7 Neri 02 4" },
            { "Rossi 02 1", "Verdi 02 2" } },
        { "trashed in the book, card changed: the change wins",
            [](BookAndFolder& f) {
                // The card's change brings the contact back from group 7 to its old group 2 with
                // the new number. It counts as one update and one conflict, and no card is
                // deleted.
                f.Edit("Bianchi", [](BookRecord& r) { r.Group = 7; });
                f.EditCard("Bianchi", "TEL;TYPE=voice:02 3", "TEL;TYPE=voice:02 33");
            },
            { 0, 1, 0, 0, 0, 1 }, { "0 Rossi 02 1", "1 Verdi 02 2", "2 Bianchi 02 33", "7 Neri 02 4" },
            { "Bianchi 02 33", "Rossi 02 1", "Verdi 02 2" }, 1 },
        { "card deleted, contact changed: the card is written again",
            [](BookAndFolder& f) {
                // Without this change the missing card would send the contact to the trash, as in
                // the case above where only the card is deleted.
                SetPhone(f, "Bianchi", "02 34");
                fs::remove(f.CardOf("Bianchi"));
            },
            { 0, 0, 0, 1, 0, 1 }, { "0 Rossi 02 1", "1 Verdi 02 2", "2 Bianchi 02 34", "7 Neri 02 4" },
            { "Bianchi 02 34", "Rossi 02 1", "Verdi 02 2" }, 1 },
        { "a new card becomes a contact",
            [](BookAndFolder&) {
                // The contact made from this card lands in group 0 and comes after the four
                // records already there.
                WriteFileBytes(fs::path(Folder) / "altro.vcf",
                    "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:altro\r\nFN:Lia Blu\r\nN:Blu;Lia;;;\r\nTEL:02 "
                    "7\r\nEND:VCARD\r\n");
            },
            { 1, 0, 0, 0, 0, 0 },
            { "0 Rossi 02 1", "1 Verdi 02 2", "2 Bianchi 02 3", "7 Neri 02 4", "0 Blu 02 7" },
            { "Bianchi 02 3", "Blu 02 7", "Rossi 02 1", "Verdi 02 2" } },
        { "a new contact gets a card",
            [](BookAndFolder&) {
                BookState state;
                ContactTable table;
                OpenBook(state, table, Book, "", TrashView::Hide);
                // A null row in place of an existing one adds a new record, which comes fifth in
                // the book.
                CommitRecord(state, table, RecordOf({ 3, "Blu", "Lia", "02 7" }), nullptr, CommitMode::Write);
            },
            { 0, 0, 0, 1, 0, 0 },
            { "0 Rossi 02 1", "1 Verdi 02 2", "2 Bianchi 02 3", "7 Neri 02 4", "3 Blu 02 7" },
            { "Bianchi 02 3", "Blu 02 7", "Rossi 02 1", "Verdi 02 2" } },
        { "a card that cannot be read is reported and left alone; the rest goes on",
            [](BookAndFolder& f) {
                // The card has no END:VCARD and no phone. FolderCards still gets one card out of
                // it, listed as "Verdi " with nothing after the space.
                WriteFileBytes(
                    f.CardOf("Verdi"), "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Verdi;Anna;;;\r\nnonsense\r\n");
                // A change to another contact shows that the sync goes on past the unreadable
                // card: the one card written is Rossi's.
                SetPhone(f, "Rossi", "02 9");
            },
            { 0, 0, 0, 1, 0, 0 }, { "0 Rossi 02 9", "1 Verdi 02 2", "2 Bianchi 02 3", "7 Neri 02 4" },
            { "Bianchi 02 3", "Rossi 02 9", "Verdi " }, 3 },
        { "a card with a line that is no property is left as it is, and the report says so",
            [](BookAndFolder& f) { f.EditCard("Verdi", "END:VCARD", "nonsense\r\nEND:VCARD"); }, {},
            FirstBook, FirstCards, 2, "righe della scheda non lette, file lasciato com'è" },
        { "a card whose only fault is an unknown charset syncs",
            [](BookAndFolder& f) { f.EditCard("Verdi", "N:Verdi;", "N;CHARSET=X-NESSUNO:Verde;"); },
            { 0, 1, 0, 0, 0, 0 }, { "0 Rossi 02 1", "1 Verde 02 2", "2 Bianchi 02 3", "7 Neri 02 4" },
            { "Bianchi 02 3", "Rossi 02 1", "Verde 02 2" }, 1 },
        { "emptying the trash renumbers records and changes nothing",
            [](BookAndFolder&) {
                BookState state;
                ContactTable table;
                // Opening with TrashView::Empty is the whole change: Neri leaves the book, and
                // having no card, leaves nothing to do in the folder.
                OpenBook(state, table, Book, "", TrashView::Empty);
            },
            {}, { "0 Rossi 02 1", "1 Verdi 02 2", "2 Bianchi 02 3" }, FirstCards },
    };

    void SetPhone(BookAndFolder& f, const std::string& surname, const std::string& phone)
    {
        // Capturing by reference is enough, since Edit calls the function before it returns.
        f.Edit(surname, [&](BookRecord& r) { r.Phone.Assign(phone); });
    }

    TEST(SyncRulesTable, EachChangeOnEitherSide)
    {
        for (const RuleCase& c : Cases) {
            SCOPED_TRACE(c.what);
            BookAndFolder f;
            const SyncResult first = f.Sync();
            // Rossi, Verdi and Bianchi get a card each. A failure here ends the whole test, not
            // just this case, because the later expectations all build on this state.
            ASSERT_EQ(first.Counts, (SyncCounts { 0, 0, 0, 3, 0, 0 }));
            c.change(f);
            const SyncResult result = f.Sync();
            EXPECT_EQ(result.Counts, c.counts) << SyncSummary(result.Counts);
            EXPECT_EQ(result.Report.size(), c.reportLines)
                << (result.Report.empty() ? "" : result.Report.front());
            if (!c.lastReport.empty() && !result.Report.empty()) {
                // Only the end of the line is compared; what stands before the colon is left open.
                EXPECT_TRUE(result.Report.back().ends_with(": " + c.lastReport)) << result.Report.back();
            }
            EXPECT_EQ(f.BookContacts(), c.book);
            std::vector<std::string> cards = f.FolderCards();
            // Drops the file name from the entries FolderCards could not read as one card, so a
            // case can expect them without knowing it.
            for (std::string& card : cards) {
                if (card.starts_with("? "))
                    card = "? ";
            }
            EXPECT_EQ(cards, c.cards);
            // And a second run finds nothing more to do.
            EXPECT_EQ(f.Sync().Counts, SyncCounts {}) << "again";
        }
    }

} // namespace
} // namespace sync_test
