// "Sincronizza..." with a folder of cards: the first sync asks for it, the later ones go
// straight to it behind the progress bar and its "Annulla"; a folder gone since is named.
#include "sync_fixture.h"

#include "ui/widgets/screen_text.h"

// Most syncs here are real ones on cards in the test's directory. A sync runs on after the button
// is pressed, so the tests call WaitForTheEnd before they look at messages, cards or the Tools
// entry.
class SyncCommandTest : public QObject, public SyncFixture {
    Q_OBJECT

private slots:
    void init() { Begin(); }
    void cleanup() { Stop(); }

    void theFirstSyncAsksForTheFolderLaterOnesGoStraightToIt()
    {
        StartWithBook(FamilyBook);
        // Without an earlier sync the entry names no target; the three dots tell that a dialog
        // follows.
        QCOMPARE(EntryText(), QStringLiteral("Sincronizza..."));
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QVERIFY(Find<QRadioButton>(dialog, "folderChoice")->isChecked());
        QVERIFY(!Find<QPushButton>(dialog, "forgetButton")->isVisible());
        W().prompts.FolderNames = { QStringLiteral("schede") };
        StartedWindows::Press(Find<QPushButton>(dialog, "chooseFolderButton"));
        QCOMPARE(Find<QLineEdit>(dialog, "folderEdit")->text(), QStringLiteral("schede"));
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        // Two cards for four contacts: Rossi and Verdi get one each, the trashed Bianchi and Neri
        // none. The folder did not exist before, so the sync made it.
        QCOMPARE(W().prompts.Messages,
            QStringList {
                "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 2 schede scritte, "
                "0 eliminate; 0 conflitti" });
        QCOMPARE(CardCount("schede"), 2);
        // The folder was given as "schede", but the entry shows the full path.
        QCOMPARE(EntryText(),
            QStringLiteral("Sincronizza con %1").arg(QString::fromStdString(CardFolderPath("schede"))));

        // A card from elsewhere: the table shows it after the next sync, with the trash as shown.
        WriteFileBytes("schede/altro.vcf",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:altro\r\nN:Blu;Lia;;;\r\nFN:Lia Blu\r\nEND:VCARD\r\n");
        SyncAndWait();
        QVERIFY(!SettingsShown());
        // Still the one time from the first sync: the second did not ask.
        QCOMPARE(W().prompts.FoldersAsked, 1);
        // The list still holds the first summary, so the last message is the one to look at. One
        // contact added turns "aggiunti" into "aggiunto".
        QCOMPARE(W().prompts.Messages.last(),
            QStringLiteral(
                "Sincronizzato: 1 aggiunto alla rubrica, 0 aggiornati, 0 cestinati; 0 schede scritte, "
                "0 eliminate; 0 conflitti"));
        // The trashed contacts stay in view after the table is read again, with the new one at the
        // end: four rows become five.
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Bianchi", "Verdi", "Neri", "Blu" }));
        QCOMPARE(Find<QTableView>(W().Main(), ObjectName::ContactView)->model()->rowCount(), 5);
    }

    void reportLinesFollowTheSummary()
    {
        StartWithBook(FamilyBook);
        fs::create_directory("schede");
        // The card breaks off without its END line and cannot be read. The sync must go on with
        // the rest and report this file by name.
        WriteFileBytes("schede/rotta.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nnonsense\r\n");
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        // Return in the folder's box starts the sync, as the button would.
        QTest::keyClick(Find<QLineEdit>(dialog, "folderEdit"), Qt::Key_Return);
        WaitForTheEnd();
        QCOMPARE(W().prompts.Messages.size(), 1);
        QVERIFY(W().prompts.Messages[0].startsWith(QStringLiteral("Sincronizzato: 0 aggiunti")));
        // One summary with one report beside it, not a message of its own for the bad card.
        QCOMPARE(W().prompts.ReportDetails.size(), 1);
        QVERIFY2(W().prompts.ReportDetails[0].startsWith(QStringLiteral("rotta.vcf: ")),
            qPrintable(W().prompts.ReportDetails[0]));
    }

    void cancelNoFolderOrNoBookDoNothing()
    {
        StartWithBook(FamilyBook);
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton")); // no folder yet: the dialog stays
        QCOMPARE(W().prompts.Messages, QStringList { "Scegliere la cartella delle schede" });
        QVERIFY(dialog->isVisible());
        // Closing the dialog with Escape adds no message and leaves no state file, so the next
        // "Sincronizza..." asks again.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(W().prompts.Messages.size(), 1);
        QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
        Stop();
        NewDirectory();
        Start();
        W().Trigger(ObjectName::SyncAction);
        W().Trigger("syncSettingsEntry");
        // With no book open both entries, the sync and its settings, give the same message, hence
        // two of them, and neither opens the dialog.
        QCOMPARE(W().prompts.Messages,
            QStringList(2, QStringLiteral("Nessuna rubrica attiva. Aprire o creare rubrica")));
        QVERIFY(!SettingsShown());
    }

    // The sync runs off the window's thread: the bar follows it, "Annulla" stops it, and what it
    // did is reported as done.
    void theBarFollowsTheSyncAndAnnullaStopsIt()
    {
        StartWithBook(FamilyBook);
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        // Set on the sync's thread and read on the window's, so it is atomic. The engine holds it
        // by reference, which is why the sync has to end before this test returns.
        std::atomic<bool> stopped { false };
        // The engine runs the real sync first, so there are two written cards to report, and then
        // stays busy until it is cancelled. That leaves the test time to look at the bar.
        Controller().SetEngine([&stopped](const SyncRequest& request, SyncControl& control) {
            SyncResult result = RunBookSync(request, control); // a real first sync, then a long one
            // One step of four, which the bar shows as 25 per cent.
            control.Tell(1, 4);
            while (!control.Cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped = true;
            // Marks the finished result as cancelled, so the message has both parts: the notice of
            // the stop and the counts of what was done.
            result.Cancelled = true;
            return result;
        });
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        SyncProgressDialog* progress = W().Main().findChild<SyncProgressDialog*>();
        QVERIFY(progress && progress->isVisible());
        QVERIFY(progress->isModal());
        // Waits with the event loop running, since the progress told on the sync's thread reaches
        // the bar through the window's own thread.
        QVERIFY(QTest::qWaitFor(
            [progress] { return Find<QProgressBar>(progress, "progressBar")->value() == 25; }, EventGuardMs));
        QVERIFY(Controller().Running());
        QTest::keyClick(progress, Qt::Key_Escape); // as "Annulla"
        // The button goes grey at once while the sync may still be running: cancelling asks the
        // engine to stop, and the dialog closes when it has.
        QVERIFY(!Find<QPushButton>(progress, "cancelButton")->isEnabled());
        WaitForTheEnd();
        QVERIFY(stopped);
        QVERIFY(!progress->isVisible());
        QCOMPARE(W().prompts.Messages,
            QStringList { "Sincronizzazione annullata; quanto già fatto resta fatto.\n"
                          "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 2 schede "
                          "scritte, 0 eliminate; 0 conflitti" });
        QCOMPARE(CardCount("schede"), 2);
    }

    // The folder of the last sync is gone: the window says which one and offers to choose it
    // again or to forget it.
    void aMissingFolderIsNamedAndCanBeChosenAgainOrForgotten_data()
    {
        QTest::addColumn<int>("choice");
        // The numbers are the places of the buttons in the question: 0 chooses a folder, 1 forgets
        // it, 2 cancels.
        QTest::newRow("choose again") << 0;
        QTest::newRow("forget") << 1;
        QTest::newRow("cancel") << 2;
    }
    void aMissingFolderIsNamedAndCanBeChosenAgainOrForgotten()
    {
        QFETCH(int, choice);
        StartWithBook(FamilyBook);
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        // Taken while the folder still exists, since the question has to show the path under which
        // it was synced.
        const std::string gone = CardFolderPath("schede");
        fs::rename("schede", "altrove");
        // Kept to show that cancelling leaves the sync's state as it was, to the byte.
        const std::string state = FileBytes(SyncStateName("Casa.pab"));
        W().prompts.Messages.clear();
        // The answers are laid out before the sync starts, the question's as well as the folder
        // picker's; the picker's is used just when the choice is 0.
        W().prompts.FolderNames = { QStringLiteral("altrove") };
        W().prompts.ChoiceAnswers = { choice };

        SyncAndWait();
        WaitForTheEnd();
        QCOMPARE(W().prompts.Choices,
            QStringList {
                QStringLiteral("Cartella di sincronizzazione non trovata: %1|&Scegli la cartella...|"
                               "&Dimentica la cartella|&Annulla")
                    .arg(QString::fromStdString(gone)) });
        if (choice == 0) {
            // The same cards elsewhere: linked to their contacts, nothing added twice.
            QCOMPARE(W().prompts.Messages,
                QStringList { "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 0 schede "
                              "scritte, 0 eliminate; 0 conflitti" });
            QCOMPARE(EntryText(),
                QStringLiteral("Sincronizza con %1").arg(QString::fromStdString(CardFolderPath("altrove"))));
        } else if (choice == 1) {
            QCOMPARE(W().prompts.Messages, QStringList { "Impostazioni di sincronizzazione dimenticate" });
            QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
            QCOMPARE(EntryText(), QStringLiteral("Sincronizza..."));
            W().Trigger(ObjectName::SyncAction);
            QVERIFY(Settings());
        } else {
            QVERIFY(W().prompts.Messages.isEmpty());
            QCOMPARE(FileBytes(SyncStateName("Casa.pab")), state);
        }
        // Forgetting or cancelling must not open the folder picker.
        QCOMPARE(W().prompts.FoldersAsked, choice == 0 ? 1 : 0);
        // A first sync makes a folder that is missing. Here that would hide the loss behind a new
        // empty folder, so "schede" must not come back.
        QVERIFY(!fs::exists("schede"));
    }

    // A folder whose name is no UTF-8 (synced by quibro-book) shows replacement characters and,
    // left as shown, is still the folder synced.
    void aFolderNameTheScreenCannotShowKeepsItsBytes()
    {
        StartWithBook(FamilyBook);
        // The literal is split because the letters after \xff are hexadecimal digits too: written
        // in one piece, "ede" would be read as part of the number.
        const std::string folder = "sch\xff"
                                   "ede";
        SyncBook("Casa.pab", "", folder);
        StandIn();
        W().Trigger("syncSettingsEntry");
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QVERIFY(Find<QLineEdit>(dialog, "folderEdit")->text().contains(QChar::ReplacementCharacter));
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 1);
        // The byte FF must come back unchanged. A name made again from the text on screen would
        // hold the bytes of U+FFFD instead and point to another folder.
        QCOMPARE(seen_[0].Folder, CardFolderPath(folder));
    }

    // Spaces at the end of a folder's name are part of it: the sync goes to that folder.
    void aFolderNameEndingInASpaceIsThatFolder()
    {
        StartWithBook(FamilyBook);
        // A neighbour without the space: if the name were trimmed on its way, the cards would land
        // here. The counts of 2 and 0 tell the two apart.
        fs::create_directory("schede");
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede "));
        QVERIFY(dialog);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        QVERIFY(fs::is_directory("schede "));
        QCOMPARE(CardCount("schede "), 2);
        QCOMPARE(CardCount("schede"), 0);
    }

    // The Tools entry names the folder in use as it is: an "&" is no key, a tab does not start
    // the shortcut's column, a long path loses its middle.
    void theToolsEntryShowsAnyFolderNameAsItIs_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("ending");
        // A menu draws "&&" as one "&" and takes a single one as the mark of a key, so it is
        // doubled. The tab would part the text from the shortcut and is replaced by U+FFFD.
        QTest::newRow("ampersand and tab") << QStringLiteral("R&D\tX") << QStringLiteral("/R&&D\uFFFDX");
        // Ninety letters and "/fine" make 95 characters, enough to need shortening; the end of the
        // path must still be readable.
        QTest::newRow("long") << QString(90, u'c') + QStringLiteral("/fine") << QStringLiteral("ccc/fine");
    }
    void theToolsEntryShowsAnyFolderNameAsItIs()
    {
        QFETCH(QString, folder);
        QFETCH(QString, ending);
        StartWithBook(FamilyBook);
        SyncBook("Casa.pab", "", FileNameBytes(folder));
        const QString entry = EntryText();
        QVERIFY2(entry.startsWith(QStringLiteral("Sincronizza con /")), qPrintable(entry));
        QVERIFY2(entry.endsWith(ending), qPrintable(entry));
        QVERIFY(!entry.contains(QLatin1Char('\t')));
        // Takes the doubled ones out of a copy; a single "&" left over would underline a letter.
        QVERIFY(!QString(entry).remove(QStringLiteral("&&")).contains(QLatin1Char('&')));
        QVERIFY2(entry.size() <= 80, qPrintable(entry));
        // The ellipsis stands for the middle that was cut. The short name has 5 characters and the
        // long one 95, so just the second may have it; the whole entry keeps to 80 either way.
        QCOMPARE(entry.contains(QChar(0x2026)), folder.size() > 60);
    }
};

QTEST_MAIN(SyncCommandTest)
#include "sync_command_test.moc"
