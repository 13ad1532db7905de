// A conflict told in plain words, the folder's version of the contact saying where it came from.
#include "sync_fixture.h"

#include "base/extra_fields.h"
#include "sync/conflict_words.h"

#include <cstdlib>

namespace sync_test {
namespace {

    // The place is given as an origin ("dal server"), and the line needs it in two more forms,
    // "nel server" and "del server"; the folder needs "nella cartella" and "della cartella".
    TEST(ConflictWords, TheLineNamesTheContactAndThePlace)
    {
        EXPECT_EQ(BothChangedLine("Bianchi Chiara", FromFolder),
            "Bianchi Chiara: cambiato sia qui sia nella cartella; tenute le due versioni, quella della "
            "cartella come nuovo contatto");
        EXPECT_EQ(BothChangedLine("Rossi Mario", "dal server"),
            "Rossi Mario: cambiato sia qui sia nel server; tenute le due versioni, quella del server come "
            "nuovo contatto");
    }

    TEST(ConflictWords, TheOriginIsThePlaceAndTheLocalTime)
    {
        const char* const zone = std::getenv("TZ");
        // Copied, since the setenv below may change or free the text that getenv points to.
        const std::string kept = zone ? zone : "";
        // In such a rule the sign counts westwards, so CET-1 is one hour ahead of UTC, without
        // summer time: 1799054100 is 09:15 UTC and is told as 10:15.
        setenv("TZ", "CET-1", 1); // a rule, not a name: no time zone database needed
        tzset();
        EXPECT_EQ(ConflictOrigin(FromFolder, 1799054100), "dalla cartella, 04/01/2027 10:15");
        EXPECT_EQ(ConflictOrigin("dal server", 1799054100), "dal server, 04/01/2027 10:15");
        // The zone belongs to the whole process, so later tests would see it. An unset TZ is unset
        // again and not left empty, because an empty one means UTC and not the system's zone.
        if (zone)
            setenv("TZ", kept.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    TEST(ConflictWords, TheFieldGoesIntoTheFirstFreeSlot)
    {
        // A slot is free when it has no text and its caption is empty or one of the form's own. In
        // the first case slot 0 has a text, so slot 1 is taken and "Telefono 3" gives way to
        // "Conflitto". With six texts nothing is free, and both strings must come back as they
        // were.
        const struct {
            const char *captions, *values;
            bool added;
            const char *wantCaptions, *wantValues;
        } cases[] = {
            { "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|", "06 1|||||nota|", true,
                "Telefono 2|Conflitto|Fax 2|Cellulare 2|Mail2|Note|",
                "06 1|dalla cartella, 04/01/2027 10:15||||nota|" },
            // A caption of the user's own, even without text, is no free slot.
            { "Casa|||||Note|", "|||||nota|", true, "Casa|Conflitto||||Note|",
                "|dalla cartella, 04/01/2027 10:15||||nota|" },
            { "a|b|c|d|e|f|", "1|2|3|4|5|6|", false, "a|b|c|d|e|f|", "1|2|3|4|5|6|" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.captions);
            BookRecord record;
            record.PackedCaptions.Assign(c.captions);
            record.PackedValues.Assign(c.values);
            EXPECT_EQ(AddConflictField(record, "dalla cartella, 04/01/2027 10:15"), c.added);
            EXPECT_EQ(record.PackedCaptions.Str(), c.wantCaptions);
            EXPECT_EQ(record.PackedValues.Str(), c.wantValues);
        }
        // Five slots are without text here, but 250 letters and five bars already make 255
        // characters, and the origin needs 32 more.
        BookRecord full;
        full.PackedValues.Assign(std::string(250, 'x') + "|||||");
        full.PackedCaptions.Assign("Note|||||");
        EXPECT_FALSE(AddConflictField(full, "dalla cartella, 04/01/2027 10:15")) << "no room left";
    }

    TEST(ConflictWords, TheFoldersVersionSaysWhereItCameFrom)
    {
        BookAndFolder f;
        f.Sync();
        // Both sides change the same phone from 02 2, to 02 5 here and to 02 6 in the card, so
        // neither version can simply win.
        f.Edit("Verdi", [](BookRecord& r) { r.Phone.Assign("02 5"); });
        f.EditCard("Verdi", "TEL;TYPE=voice:02 2", "TEL;TYPE=voice:02 6");
        const SyncResult result = f.Sync();
        EXPECT_EQ(result.Report,
            std::vector<std::string> {
                "Verdi Anna: cambiato sia qui sia nella cartella; tenute le due versioni, "
                "quella della cartella come nuovo contatto" });
        std::vector<BookRecord> copies;
        BookState state;
        ContactTable table;
        ASSERT_EQ(OpenBook(state, table, Book, "", TrashView::Show), OpenResult::Opened);
        // Both versions are called Verdi, so the copy is found by the card's phone. The table
        // shows the trash as well, so a second copy put there would be counted too.
        for (int i = 0; i < table.Count(); ++i) {
            const BookRecord record = ReadRecord(state, table.Row(i).RecordNo);
            if (record.Phone.Str() == "02 6")
                copies.push_back(record);
        }
        ASSERT_EQ(copies.size(), 1u);
        const ExtraFieldTexts extra
            = UnpackExtraFields(copies[0].PackedCaptions.View(), copies[0].PackedValues.View());
        EXPECT_EQ(extra.Captions[0], "Conflitto");
        EXPECT_TRUE(extra.Values[0].starts_with("dalla cartella, ")) << extra.Values[0];
        // The time is that of the run and cannot be foretold; its form has a fixed width, so the
        // length is compared with that of a sample.
        EXPECT_EQ(extra.Values[0].size(), std::string("dalla cartella, 04/01/2027 10:15").size());
        EXPECT_EQ(f.Record("Verdi").Phone.Str(), "02 5") << "the book's version stays the book's";
        // Both versions have their cards by now, and the field added to the copy must not look
        // like a new change.
        EXPECT_EQ(f.Sync().Counts, SyncCounts {}) << "and the next run has nothing to do";
    }

} // namespace
} // namespace sync_test
