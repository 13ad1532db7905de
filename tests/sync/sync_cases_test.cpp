/*
 * Runs whole syncs between a small book and a folder of cards, and looks at the files they leave.
 * A test usually changes the book through Edit or a card through EditCard or WriteFileBytes, calls
 * Sync, and compares the counts, then the book and the cards. The counts come in the order
 * contacts added, updated and trashed, cards written and deleted, conflicts. The state saved by
 * one run decides what the next one sees as changed, so the order of edits and syncs is part of
 * each test, and a closing run with zero counts shows that book, folder and state agree.
 */
#include "sync_fixture.h"

#include "support/error_of.h"
#include "vcard/vcard_export.h"
#include "vcard/vcard_writer.h"

namespace sync_test {
namespace {

    // Rewriting a card must change only the lines of what changed in the book, and not build the
    // card anew from the record, which would drop what the record cannot hold.
    TEST(Sync, ACardsPropertiesTheBookCannotHoldStayWhenTheContactChanges)
    {
        BookAndFolder f;
        // The folder is made by hand here because a card has to lie in it before the first sync.
        fs::create_directory(Folder);
        WriteFileBytes(fs::path(Folder) / "telefono-7.vcf", GialliCard);
        const SyncResult first = f.Sync();
        EXPECT_EQ(first.Counts.Added, 1);
        EXPECT_FALSE(first.Report.empty()) << "the phones the book has no room for are reported";
        // The mail is the only change, so of the lines looked for below the EMAIL line is the new
        // one; the photo, the address and the phones must come through the rewriting.
        f.Edit("Gialli", [](BookRecord& r) { r.Mail.Assign("rosa@x.it"); });
        const SyncResult second = f.Sync();
        EXPECT_EQ(second.Counts, (SyncCounts { 0, 0, 0, 1, 0, 0 }));
        const std::string card = FileBytes(fs::path(Folder) / "telefono-7.vcf");
        for (const char* line :
            { "UID:telefono-7\r\n", "FN:Rosa Gialli\r\n", "EMAIL;TYPE=internet:rosa@x.it\r\n",
                "PHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\n", "ADR:;;Via Po 1;Roma;;;\r\n",
                "TEL;TYPE=voice:06 7\r\n", "TEL;TYPE=work:06 77\r\n", "TEL;TYPE=voice:06 77777777\r\n" })
            EXPECT_NE(card.find(line), std::string::npos) << line;
    }

    TEST(Sync, ACardEqualToAContactAtTheFirstSyncIsItsCard)
    {
        // The card agrees with Rossi in name and phone, but has a UID, a file name and a note of
        // its own.
        BookAndFolder f;
        fs::create_directory(Folder);
        WriteFileBytes(fs::path(Folder) / "rossi.vcf",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:rossi@server\r\nN:Rossi;Mario;;;\r\n"
            "FN:Mario Rossi\r\nTEL:02 1\r\nNOTE:dal server\r\nEND:VCARD\r\n");
        // Two cards are written, for Verdi and Bianchi. Rossi already has one, and Neri is in the
        // trash and gets none.
        EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 2, 0, 0 }));
        EXPECT_EQ(f.FolderCards(), (std::vector<std::string> { "Bianchi 02 3", "Rossi 02 1", "Verdi 02 2" }));
        f.Edit("Rossi", [](BookRecord& r) { r.Phone.Assign("02 11"); });
        EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 1, 0, 0 }));
        const std::string card = FileBytes(fs::path(Folder) / "rossi.vcf");
        EXPECT_NE(card.find("UID:rossi@server\r\n"), std::string::npos);
        // The new phone stands directly before the note, where the old TEL line was, and not at
        // the end of the card.
        EXPECT_NE(card.find("\r\nTEL;TYPE=voice:02 11\r\nNOTE:dal server\r\n"), std::string::npos)
            << "in its place";
        EXPECT_NE(card.find("NOTE:dal server\r\n"), std::string::npos);
    }

    // The card and the contact linked as equal differ in what the equality rule does not look at:
    // the group and the extra fields. A later change of the card brings only what it changed.
    TEST(Sync, ACardLinkedAtTheFirstSyncBringsOnlyWhatItChangedLater)
    {
        BookAndFolder f;
        // Done before the first sync, so that the link is made between a contact with a group and
        // a note and a card with neither.
        f.Edit("Rossi", [](BookRecord& r) {
            r.Group = 3;
            r.PackedCaptions.Assign("Note||||||");
            r.PackedValues.Assign("amico||||||");
        });
        fs::create_directory(Folder);
        const fs::path card = fs::path(Folder) / "rossi.vcf";
        const std::string text
            = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:rossi\r\nFN:Mario Rossi\r\nN:Rossi;Mario;;;\r\n"
              "TEL:02 1\r\nEND:VCARD\r\n";
        WriteFileBytes(card, text);
        EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 2, 0, 0 }));
        // The steps run one after the other on the same book, but each card is made from the first
        // text, so the second step also takes the photo away again. That goes uncounted like its
        // arrival, and only the phone is an update.
        const struct {
            const char* what;
            std::string card;
            SyncCounts counts;
            const char* phone;
        } steps[] = {
            { "a photo added",
                std::string(text).insert(text.size() - 11, "PHOTO:data:image/jpeg;base64,AAAA\r\n"), {},
                "02 1" },
            { "the phone changed", std::string(text).replace(text.find("TEL:02 1"), 8, "TEL:02 12"),
                { 0, 1, 0, 0, 0, 0 }, "02 12" },
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            WriteFileBytes(card, step.card);
            EXPECT_EQ(f.Sync().Counts, step.counts);
            const BookRecord rossi = f.Record("Rossi");
            EXPECT_EQ(rossi.Phone.Str(), step.phone);
            // The card has no group and no note. Taking it over whole would clear both, although
            // nobody removed them.
            EXPECT_EQ(rossi.Group, 3);
            EXPECT_EQ(rossi.PackedCaptions.Str(), "Note||||||");
            EXPECT_EQ(rossi.PackedValues.Str(), "amico||||||");
        }
    }

    // A card written at the first sync that does not read back as its contact (a line break in a
    // text): a later change of the card brings only what it changed, not what its reading alters.
    TEST(Sync, ACardThatDoesNotReadBackAsItsContactBringsOnlyItsChange)
    {
        // These are texts that NewCardReadsBack refuses: after the first sync the card read again
        // already differs from the record, with no change made by anyone.
        const struct {
            const char* what;
            std::string captions, values;
        } cases[] = {
            { "a note of two lines", "||||||", "|||||riga 1\r\nriga 2|" },
            { "a note that lost its last bars to the record's end", "Note|Telefono 3|||||",
                std::string(250, 'x') + "|||||" },
            { "a web address that did", "Sito|||||", std::string(250, 'x') + "|||||" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            BookAndFolder f;
            f.Edit("Rossi", [&](BookRecord& r) {
                r.PackedCaptions.Assign(c.captions);
                r.PackedValues.Assign(c.values);
            });
            // The run writes the cards of Rossi, Verdi and Bianchi; it must remember what Rossi's
            // card reads as, or the next run would take the difference for a change.
            ASSERT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 3, 0, 0 }));
            // Only the phone changes in the card, from 02 1 to 02 19.
            f.EditCard("Rossi", "TEL;TYPE=voice:02 1", "TEL;TYPE=voice:02 19");
            EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 1, 0, 0, 0, 0 }));
            const BookRecord rossi = f.Record("Rossi");
            EXPECT_EQ(rossi.Phone.Str(), "02 19");
            // Compared whole, bars and line breaks included, as the card's reading of these texts
            // would not give the same bytes.
            EXPECT_EQ(rossi.PackedCaptions.Str(), c.captions);
            EXPECT_EQ(rossi.PackedValues.Str(), c.values);
        }
    }

    TEST(Sync, ARestoredContactGetsItsCardBackUnderTheSameUid)
    {
        BookAndFolder f;
        f.Sync();
        // The path is kept from now, while the card exists, to see later that the same file comes
        // back.
        const fs::path card = f.CardOf("Bianchi");
        // Group 7 is the trash, so for the folder this is a removal; the change to group 4 below
        // is the restoring.
        f.Edit("Bianchi", [](BookRecord& r) { r.Group = 7; });
        EXPECT_EQ(f.Sync().Counts.Deleted, 1);
        EXPECT_FALSE(fs::exists(card));
        f.Edit("Bianchi", [](BookRecord& r) { r.Group = 4; });
        EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 0, 1, 0, 0 }));
        ASSERT_TRUE(fs::exists(card));
        // The card's UID is its file name without the ending, so a card back under the same name
        // must carry the same UID, and other programs see the old contact and not a new one.
        EXPECT_NE(FileBytes(card).find("UID:" + card.stem().string() + "\r\n"), std::string::npos);
    }

    // Restored in the book while its card came back to the folder: the card is not written over.
    TEST(Sync, ARestoredContactWhoseCardCameBackKeepsBoth)
    {
        // In the second case two counts are 1: the card that came back is added to the book as a
        // contact, and the restored contact is written to a card of its own.
        const struct {
            const char* what;
            const char* phone; // of the card that came back
            SyncCounts counts;
            std::vector<std::string> book;
        } cases[] = {
            { "the card as it was: linked again", "02 3", {},
                { "0 Rossi 02 1", "1 Verdi 02 2", "4 Bianchi 02 3", "7 Neri 02 4" } },
            { "the card changed elsewhere: a contact of its own", "02 35", { 1, 0, 0, 1, 0, 0 },
                { "0 Rossi 02 1", "1 Verdi 02 2", "4 Bianchi 02 3", "7 Neri 02 4", "2 Bianchi 02 35" } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            BookAndFolder f;
            f.Sync();
            const fs::path card = f.CardOf("Bianchi");
            // The text is saved before the trashing, so it still tells of group 2. That is why the
            // contact added in the second case is in group 2 while the restored one is in group 4.
            const std::string text = FileBytes(card);
            f.Edit("Bianchi", [](BookRecord& r) { r.Group = 7; });
            f.Sync();
            f.Edit("Bianchi", [](BookRecord& r) { r.Group = 4; });
            std::string back = text;
            // The 19 characters replaced are the whole "TEL;TYPE=voice:02 3". In the first case
            // the same text goes in again and the card is as it was.
            back.replace(back.find("TEL;TYPE=voice:02 3"), 19, std::string("TEL;TYPE=voice:") + c.phone);
            WriteFileBytes(card, back);
            EXPECT_EQ(f.Sync().Counts, c.counts);
            // The bytes must be those put there, in both cases: the restored contact may not claim
            // the file just because it was once its own.
            EXPECT_EQ(FileBytes(card), back);
            EXPECT_EQ(f.BookContacts(), c.book);
            EXPECT_EQ(f.Sync().Counts, SyncCounts {}) << "again";
        }
    }

    // The window loads the state to learn the folder, then locks the book and syncs; another
    // program may have synced in between.
    TEST(Sync, AStateLoadedBeforeTheLockIsReadAgainWhenAnotherSyncChangedIt)
    {
        // In the first case an old state would show Rossi changed in the book and in the folder,
        // though both already agree on 02 9. In the second it would know no cards at all, and
        // Verdi's card with 02 8, unlike the contact with 02 2, could not be told from a new
        // contact; read again, it is one update.
        const struct {
            const char* what;
            bool syncedBefore; // the state loaded after a sync, not before any
            std::function<void(BookAndFolder&)> between; // done and synced by the other program
            std::function<void(BookAndFolder&)> after; // then changed, for this sync to find
            SyncCounts counts;
        } cases[] = {
            { "a contact changed and its card rewritten", true,
                [](BookAndFolder& f) { f.Edit("Rossi", [](BookRecord& r) { r.Phone.Assign("02 9"); }); },
                [](BookAndFolder&) {}, {} },
            { "the first sync", false, [](BookAndFolder&) {},
                [](BookAndFolder& f) { f.EditCard("Verdi", "TEL;TYPE=voice:02 2", "TEL;TYPE=voice:02 8"); },
                { 0, 1, 0, 0, 0, 0 } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            BookAndFolder f;
            if (c.syncedBefore)
                f.Sync();
            // Loaded before the other program's part, and handed over only after it, so by then it
            // is out of date.
            LoadedSyncState known = LastSyncOf(Book);
            c.between(f);
            // This sync plays the other program: it saves a newer state, which the SyncBook below
            // has to notice.
            f.Sync();
            c.after(f);
            EXPECT_EQ(SyncBook(Book, "", Folder, std::move(known)).Counts, c.counts);
            EXPECT_EQ(f.Sync().Counts, SyncCounts {}) << "again";
        }
    }

    TEST(Sync, AnUnchangedRunWritesNothing)
    {
        BookAndFolder f;
        f.Sync();
        // The bytes show that nothing changed, and the times taken below show that the cards and
        // the state were not even written again with the same content.
        const std::string book = FileBytes(Book), state = FileBytes(SyncStateName(Book));
        std::vector<fs::file_time_type> times;
        for (const auto& entry : fs::directory_iterator(Folder))
            times.push_back(entry.last_write_time());
        const auto stateTime = fs::last_write_time(SyncStateName(Book));
        EXPECT_EQ(f.Sync().Counts, SyncCounts {});
        EXPECT_EQ(FileBytes(Book), book);
        EXPECT_EQ(fs::last_write_time(SyncStateName(Book)), stateTime);
        std::size_t i = 0;
        // The times are compared by position in the walk through the folder; at() throws if there
        // are more cards than before.
        for (const auto& entry : fs::directory_iterator(Folder))
            EXPECT_EQ(entry.last_write_time(), times.at(i++));
        EXPECT_EQ(FileBytes(SyncStateName(Book)), state);
    }

    // A folder emptied of its cards trashes their contacts; a folder gone (moved, on a disk not
    // mounted) is not made again empty, which would trash the whole book.
    TEST(Sync, TheFolderOfTheLastSyncGoneStopsTheRun)
    {
        BookAndFolder f;
        f.Sync();
        // Moved and not deleted, so the cards still exist elsewhere, as on a disk that is not
        // mounted.
        fs::rename(Folder, "altrove");
        const std::string book = FileBytes(Book), state = FileBytes(SyncStateName(Book));
        // The message gives the full path, so the user can see which folder is meant even if the
        // name was relative.
        EXPECT_EQ(ErrorOf([&] { f.Sync(); }),
            "Cartella di sincronizzazione non trovata: " + fs::absolute(Folder).string());
        // Had the failed run made the folder, the next run would find it empty and trash the
        // contacts.
        EXPECT_FALSE(fs::exists(Folder));
        EXPECT_EQ(FileBytes(Book), book);
        EXPECT_EQ(FileBytes(SyncStateName(Book)), state);
        // The same name with no cards in it is now a folder the user emptied, and the three
        // contacts with cards go to the trash. They stay in the book as group 7, so they can be
        // restored.
        fs::create_directory(Folder);
        EXPECT_EQ(f.Sync().Counts, (SyncCounts { 0, 0, 3, 0, 0, 0 }));
        EXPECT_EQ(f.BookContacts(),
            (std::vector<std::string> { "7 Rossi 02 1", "7 Verdi 02 2", "7 Bianchi 02 3", "7 Neri 02 4" }));
    }

    // An export after a sync gives each contact the UID of its card, so that another program that
    // meets both the export and the server sees one contact, not two.
    TEST(Sync, AnExportTakesTheUidsOfTheSyncedCards)
    {
        BookAndFolder f;
        fs::create_directory(Folder);
        // The braces only mark the place of the UID and are replaced by hand, once with a plain
        // name and once with one that holds a path.
        const std::string rossi
            = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:{}\r\nFN:Mario Rossi\r\nN:Rossi;Mario;;;\r\n"
              "TEL:02 1\r\nEND:VCARD\r\n";
        WriteFileBytes(
            fs::path(Folder) / "rossi.vcf", std::string(rossi).replace(rossi.find("{}"), 2, "rossi-server"));
        // Links rossi.vcf to Rossi and writes cards for Verdi and Bianchi.
        f.Sync();
        const std::string verdi = f.CardOf("Verdi").stem().string();
        f.Edit("Bianchi", [](BookRecord& r) { r.Phone.Assign("02 33"); }); // not synced yet

        BookState state;
        ContactTable table;
        ASSERT_EQ(OpenBook(state, table, Book, "", TrashView::Hide), OpenResult::Opened);
        ASSERT_EQ(ExportVCards(
                      state, table,
                      [] {
                          return CardFile { "tutti.vcf", VCardVersion::V4 };
                      },
                      {}, [] { return SyncedUids(Book); }),
            ExportResult::Done);
        std::vector<ReportLine> report;
        std::vector<std::string> uids;
        // The export is parsed and not searched as text, so that each UID is tied to the surname
        // of its own card, the part of N before the first semicolon.
        for (const VCard& card : ParseVCards(FileBytes("tutti.vcf"), report))
            uids.push_back(card.Find("N")->Value.substr(0, card.Find("N")->Value.find(';')) + " "
                + card.Find("UID")->Value);
        // Rossi has the UID that came with the card, Verdi the one the sync gave, which is also
        // the name of its file. Bianchi, changed since the sync, is expected under the UID made
        // from the book and record number 3. Neri is missing because the table hides the trash.
        EXPECT_EQ(uids,
            (std::vector<std::string> {
                "Rossi rossi-server", "Verdi " + verdi, "Bianchi " + ContactUid(Book, 3) }));

        // A UID that is no file name is not taken, not even for a file of the folder export.
        fs::remove(SyncStateName(Book));
        // The state was removed just before, so the next run is a first sync; with it, the missing
        // folder would stop the run and an emptied one would trash the contacts.
        fs::remove_all(Folder);
        fs::create_directory(Folder);
        WriteFileBytes(
            fs::path(Folder) / "rossi.vcf", std::string(rossi).replace(rossi.find("{}"), 2, "../rossi"));
        f.Sync();
        // The export gets an existing folder this time, and so writes a file for each contact,
        // named after its UID.
        fs::create_directory("esportate");
        ASSERT_EQ(ExportVCards(
                      state, table,
                      [] {
                          return CardFile { "esportate", VCardVersion::V4 };
                      },
                      {}, [] { return SyncedUids(Book); }),
            ExportResult::Done);
        // Rossi is record 1 and falls back to the UID made from that number.
        EXPECT_TRUE(fs::exists(fs::path("esportate") / (ContactUid(Book, 1) + ".vcf")));
        // Joined to the folder, "../rossi" would lead to rossi.vcf beside it, outside the place
        // the user chose.
        EXPECT_FALSE(fs::exists("rossi.vcf"));
    }

    TEST(Sync, AStateThatIsNotThisBooksIsAFirstSync)
    {
        const struct {
            const char* what;
            std::function<void()> change;
            const char* report;
        } cases[] = {
            { "book made again by another program",
                [] {
                    // The two new contacts take the first record numbers, which the state knows as
                    // Rossi and Verdi. Believing it would tie them to the cards of those two.
                    WriteFileBytes(
                        Book, BookBytes({ { 0, "Gialli", "Rosa", "06 7" }, { 0, "Blu", "Lia", "06 8" } }));
                },
                "non è di questa rubrica" },
            { "state damaged",
                [] { WriteFileBytes(SyncStateName(Book), "quibro-sync 1\nfolder\t/x\nR\t1\n"); },
                "illeggibile" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            BookAndFolder f;
            f.Sync();
            c.change();
            const SyncResult result = f.Sync();
            // The user is told once, in one line, why the links were given up; the run itself goes
            // on.
            ASSERT_EQ(result.Report.size(), 1u);
            EXPECT_NE(result.Report[0].find(c.report), std::string::npos) << result.Report[0];
            EXPECT_EQ(result.Counts.Trashed, 0) << "no contact is taken for one whose card went";
            EXPECT_EQ(result.Counts.Deleted, 0) << "no card is taken for one whose contact went";
            // The run before saved a state that fits this book, so the report and the matching
            // from nothing do not come again.
            EXPECT_EQ(f.Sync().Counts, SyncCounts {});
        }
    }

} // namespace
} // namespace sync_test
