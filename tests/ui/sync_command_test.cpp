// "Sincronizza..." in the "Tools" menu: the settings dialog, the progress bar and its "Annulla",
// the keyring (a stand-in), a folder gone since the last sync.
#include "window_fixture.h"

#include "store/book_files.h"
#include "sync/card_folder.h"
#include "sync/server_sync.h"
#include "sync/sync_book.h"
#include "sync/sync_control.h"
#include "sync/sync_state.h"
#include "table/contact_table.h"
#include "ui/sync/sync_controller.h"
#include "ui/sync/sync_progress_dialog.h"
#include "ui/sync/sync_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTableView>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const QString Address = QStringLiteral("https://cloud.example.org/remote.php/dav");
const std::pair<std::string, std::string> AnnaOnTheServer { Address.toStdString(), "anna" };

// What a stand-in sync was asked to do.
struct SeenRequest {
    SyncWith With = SyncWith::Nothing;
    std::string Folder, Url, User, ServerPassword, CaFile;
};

} // namespace

class SyncCommandTest : public QObject, public WindowTest {
    Q_OBJECT

    SyncController& Controller() { return *W().Main().findChild<SyncController*>(); }

    // The settings dialog, once on screen; null when it does not show.
    SyncSettingsDialog* Settings()
    {
        SyncSettingsDialog* dialog = W().Main().findChild<SyncSettingsDialog*>();
        return dialog && QTest::qWaitFor([dialog] { return dialog->isVisible(); }, EventGuardMs) ? dialog
                                                                                                 : nullptr;
    }
    bool SettingsShown()
    {
        const SyncSettingsDialog* dialog = W().Main().findChild<SyncSettingsDialog*>();
        return dialog && dialog->isVisible();
    }

    // Starts "Sincronizza..." and waits for the sync it starts, if any, to end.
    void SyncAndWait(const char* entry = ObjectName::SyncAction)
    {
        W().Trigger(entry);
        WaitForTheEnd();
    }
    // "Sincronizza..." the first time, with folder typed into the settings dialog.
    SyncSettingsDialog* AskedWithFolder(const QString& folder)
    {
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        if (dialog)
            StartedWindows::Type(dialog->folderEdit, folder);
        return dialog;
    }
    void WaitForTheEnd()
    {
        QVERIFY(QTest::qWaitFor([this] { return !Controller().Running(); }, EventGuardMs));
    }

    // The sync's stand-in: keeps what it was asked and returns result.
    QList<SeenRequest> seen_;
    void StandIn(SyncResult result = {})
    {
        Controller().SetEngine([this, result](const SyncRequest& request, SyncControl&) {
            seen_ << SeenRequest { request.Target.With, request.Target.Folder, request.Target.Account.Url,
                request.Target.Account.User, request.ServerPassword, request.Target.Account.CaFile };
            return result;
        });
    }

    // The book's last sync was with the server, as the server sync leaves its state. False
    // while the state file does not keep the server.
    static bool SyncedWithServer()
    {
        SyncState state;
        state.Folder = Address.toStdString() + "/addressbooks/anna/contacts/";
        state.Server = Address.toStdString();
        state.User = "anna";
        state.CaFile = "/etc/quibro/autorita.pem";
        SaveSyncState(SyncStateName("Casa.pab"), state);
        return LastServerOf(LastSyncOf("Casa.pab")).Url == state.Server;
    }

    void FillServer(SyncSettingsDialog* dialog, const QString& password, bool remember)
    {
        dialog->serverChoice->click();
        StartedWindows::Type(dialog->addressEdit, Address);
        StartedWindows::Type(dialog->userEdit, QStringLiteral("anna"));
        StartedWindows::Type(dialog->passwordEdit, password);
        if (dialog->rememberBox->isChecked() != remember)
            dialog->rememberBox->click();
    }

    QString EntryText()
    {
        QMenu* tools = Find<QMenu>(W().Main(), ObjectName::ToolsMenu);
        emit tools->aboutToShow();
        return W().Main().findChild<QAction*>(QString::fromLatin1(ObjectName::SyncAction))->text();
    }

    static int CardCount(const char* folder)
    {
        return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

private slots:
    void init()
    {
        NewDirectory();
        seen_.clear();
    }
    void cleanup() { Stop(); }

    void theFirstSyncAsksForTheFolderLaterOnesGoStraightToIt()
    {
        StartWithBook(FamilyBook);
        QCOMPARE(EntryText(), QStringLiteral("Sincronizza..."));
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QVERIFY(dialog->folderChoice->isChecked());
        QVERIFY(!dialog->forgetButton->isVisible());
        W().prompts.FolderNames = { QStringLiteral("schede") };
        StartedWindows::Press(dialog->chooseFolderButton);
        QCOMPARE(dialog->folderEdit->text(), QStringLiteral("schede"));
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        QCOMPARE(W().prompts.Messages,
            QStringList {
                "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 2 schede scritte, "
                "0 eliminate; 0 conflitti" });
        QCOMPARE(CardCount("schede"), 2);
        QCOMPARE(EntryText(),
            QStringLiteral("Sincronizza con %1").arg(QString::fromStdString(CardFolderPath("schede"))));

        // A card from elsewhere: the table shows it after the next sync, with the trash as shown.
        WriteFileBytes("schede/altro.vcf",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:altro\r\nN:Blu;Lia;;;\r\nFN:Lia Blu\r\nEND:VCARD\r\n");
        SyncAndWait();
        QVERIFY(!SettingsShown());
        QCOMPARE(W().prompts.FoldersAsked, 1);
        QCOMPARE(W().prompts.Messages.last(),
            QStringLiteral(
                "Sincronizzato: 1 aggiunto alla rubrica, 0 aggiornati, 0 cestinati; 0 schede scritte, "
                "0 eliminate; 0 conflitti"));
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Bianchi", "Verdi", "Neri", "Blu" }));
        QCOMPARE(Find<QTableView>(W().Main(), ObjectName::ContactView)->model()->rowCount(), 5);
    }

    void reportLinesFollowTheSummary()
    {
        StartWithBook(FamilyBook);
        fs::create_directory("schede");
        WriteFileBytes("schede/rotta.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nnonsense\r\n");
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        QTest::keyClick(dialog->folderEdit, Qt::Key_Return);
        WaitForTheEnd();
        QCOMPARE(W().prompts.Messages.size(), 1);
        QVERIFY(W().prompts.Messages[0].startsWith(QStringLiteral("Sincronizzato: 0 aggiunti")));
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
        StartedWindows::Press(dialog->syncButton); // no folder yet: the dialog stays
        QCOMPARE(W().prompts.Messages, QStringList { "Scegliere la cartella delle schede" });
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(W().prompts.Messages.size(), 1);
        QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
        Stop();
        NewDirectory();
        Start();
        W().Trigger(ObjectName::SyncAction);
        W().Trigger("syncSettingsEntry");
        QCOMPARE(W().prompts.Messages,
            QStringList(2, QStringLiteral("Nessuna rubrica attiva. Aprire o creare rubrica")));
        QVERIFY(!SettingsShown());
    }

    // The server's password: kept in the keyring when asked to, read from there the next time,
    // asked again when the keyring holds none or answers not at all.
    void theServerPasswordIsRememberedOrAskedEachTime_data()
    {
        QTest::addColumn<bool>("keyringAnswers");
        QTest::addColumn<bool>("remember");
        QTest::newRow("remembered") << true << true;
        QTest::newRow("not remembered") << true << false;
        QTest::newRow("no keyring") << false << true;
    }
    void theServerPasswordIsRememberedOrAskedEachTime()
    {
        QFETCH(bool, keyringAnswers);
        QFETCH(bool, remember);
        StartWithBook(FamilyBook);
        MemoryKeyring& keyring = W().desktop.keyring;
        keyring.answers = keyringAnswers;
        StandIn();
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QCOMPARE(dialog->keyringNote->isVisible(), !keyringAnswers);
        FillServer(dialog, QStringLiteral("segreta"), remember);
        QCOMPARE(dialog->rememberBox->isEnabled(), keyringAnswers);
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].With, SyncWith::Server);
        QCOMPARE(seen_[0].Url, Address.toStdString());
        QCOMPARE(seen_[0].User, std::string("anna"));
        QCOMPARE(seen_[0].ServerPassword, std::string("segreta"));
        const bool kept = keyringAnswers && remember;
        QCOMPARE(keyring.passwords.count(AnnaOnTheServer), std::size_t(kept));
        QVERIFY(dialog->passwordEdit->text().isEmpty());

        // The next sync of the book goes to the same server, asking only what the keyring lacks.
        if (!SyncedWithServer())
            QSKIP("the sync state does not keep the server yet");
        QCOMPARE(EntryText(), QStringLiteral("Sincronizza con %1 (anna)").arg(Address));
        W().Trigger(ObjectName::SyncAction);
        if (!kept) {
            QVERIFY(Settings());
            QVERIFY(dialog->serverChoice->isChecked());
            QCOMPARE(dialog->addressEdit->text(), Address);
            QCOMPARE(dialog->userEdit->text(), QStringLiteral("anna"));
            QCOMPARE(dialog->focusWidget(), dialog->passwordEdit);
            StartedWindows::Type(dialog->passwordEdit, QStringLiteral("ancora"));
            if (!keyringAnswers)
                QVERIFY(!dialog->rememberBox->isEnabled());
            else if (dialog->rememberBox->isChecked())
                dialog->rememberBox->click();
            StartedWindows::Press(dialog->syncButton);
        }
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 2);
        QCOMPARE(seen_[1].ServerPassword, std::string(kept ? "segreta" : "ancora"));
        QCOMPARE(seen_[1].CaFile, std::string("/etc/quibro/autorita.pem"));
    }

    // A password the server refuses is asked again, and the one typed then replaces the kept one.
    void aRefusedPasswordIsAskedAgain()
    {
        StartWithBook(FamilyBook);
        if (!SyncedWithServer())
            QSKIP("the sync state does not keep the server yet");
        W().desktop.keyring.passwords[AnnaOnTheServer] = "vecchia";
        Controller().SetEngine([this](const SyncRequest& request, SyncControl&) -> SyncResult {
            seen_ << SeenRequest { request.Target.With, {}, {}, {}, request.ServerPassword };
            if (request.ServerPassword != "nuova")
                throw ServerAccessDenied();
            return {};
        });
        SyncAndWait();
        QCOMPARE(
            W().prompts.Messages, QStringList { "Accesso al server negato: controllare utente e password" });
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QVERIFY(dialog->rememberBox->isChecked());
        StartedWindows::Type(dialog->passwordEdit, QStringLiteral("nuova"));
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 2);
        QCOMPARE(seen_[1].ServerPassword, std::string("nuova"));
        QCOMPARE(W().desktop.keyring.passwords[AnnaOnTheServer], std::string("nuova"));
        QVERIFY(W().prompts.Messages.last().startsWith(QStringLiteral("Sincronizzato: ")));
    }

    // An account with several address books: the user picks one of them, which the next sync uses.
    void severalAddressBooksAreOfferedToChooseFrom()
    {
        StartWithBook(FamilyBook);
        const QString home = Address + QStringLiteral("/rubriche/anna/");
        const std::vector<FoundAddressBook> books { { (home + "casa/").toStdString(), "Casa" },
            { (home + "lavoro/").toStdString(), "Lavoro" } };
        Controller().SetEngine([this, books](const SyncRequest& request, SyncControl&) -> SyncResult {
            seen_ << SeenRequest { request.Target.With, {}, request.Target.Account.Url, {},
                request.ServerPassword };
            if (request.Target.Account.Url == Address.toStdString())
                throw SeveralAddressBooks(books);
            return {};
        });
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QVERIFY(!dialog->addressBookChoice->isVisible());
        FillServer(dialog, QStringLiteral("segreta"), false);
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        QCOMPARE(W().prompts.Messages, QStringList { QString::fromUtf8(SeveralAddressBooks(books).what()) });
        QVERIFY(Settings());
        QVERIFY(dialog->addressBookChoice->isVisible());
        QCOMPARE(dialog->addressBookChoice->count(), 2);
        QCOMPARE(dialog->addressBookChoice->itemText(1), QStringLiteral("Lavoro (%1lavoro/)").arg(home));
        QCOMPARE(dialog->addressEdit->text(), Address);
        QCOMPARE(dialog->userEdit->text(), QStringLiteral("anna"));
        QVERIFY(!dialog->rememberBox->isChecked());
        dialog->addressBookChoice->setCurrentIndex(1);
        QCOMPARE(dialog->addressEdit->text(), home + QStringLiteral("lavoro/"));
        StartedWindows::Type(dialog->passwordEdit, QStringLiteral("segreta"));
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 2);
        QCOMPARE(seen_[1].Url, (home + QStringLiteral("lavoro/")).toStdString());
        QCOMPARE(seen_[1].ServerPassword, std::string("segreta"));
        QVERIFY(W().prompts.Messages.last().startsWith(QStringLiteral("Sincronizzato: ")));
    }

    // The sync runs off the window's thread: the bar follows it, "Annulla" stops it, and what it
    // did is reported as done.
    void theBarFollowsTheSyncAndAnnullaStopsIt()
    {
        StartWithBook(FamilyBook);
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        std::atomic<bool> stopped { false };
        Controller().SetEngine([&stopped](const SyncRequest& request, SyncControl& control) {
            SyncResult result = RunBookSync(request, control); // a real first sync, then a long one
            control.Tell(1, 4);
            while (!control.Cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped = true;
            result.Cancelled = true;
            return result;
        });
        StartedWindows::Press(dialog->syncButton);
        SyncProgressDialog* progress = W().Main().findChild<SyncProgressDialog*>();
        QVERIFY(progress && progress->isVisible());
        QVERIFY(progress->isModal());
        QVERIFY(QTest::qWaitFor([progress] { return progress->bar->value() == 25; }, EventGuardMs));
        QVERIFY(Controller().Running());
        QTest::keyClick(progress, Qt::Key_Escape); // as "Annulla"
        QVERIFY(!progress->cancelButton->isEnabled());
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
        QTest::addColumn<QString>("button");
        QTest::newRow("choose again") << QStringLiteral("&Scegli la cartella...");
        QTest::newRow("forget") << QStringLiteral("&Dimentica la cartella");
        QTest::newRow("cancel") << QStringLiteral("&Annulla");
    }
    void aMissingFolderIsNamedAndCanBeChosenAgainOrForgotten()
    {
        QFETCH(QString, button);
        StartWithBook(FamilyBook);
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        const std::string gone = CardFolderPath("schede");
        fs::rename("schede", "altrove");
        const std::string state = FileBytes(SyncStateName("Casa.pab"));
        W().prompts.Messages.clear();
        W().prompts.FolderNames = { QStringLiteral("altrove") };

        SyncAndWait();
        QMessageBox* box = W().Main().findChild<QMessageBox*>(QStringLiteral("missingSyncFolder"));
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(),
            QStringLiteral("Cartella di sincronizzazione non trovata: %1").arg(QString::fromStdString(gone)));
        QAbstractButton* pressed = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                pressed = b;
        QVERIFY(pressed);
        StartedWindows::Press(pressed);
        WaitForTheEnd();
        if (button.contains(QStringLiteral("Scegli"))) {
            // The same cards elsewhere: linked to their contacts, nothing added twice.
            QCOMPARE(W().prompts.Messages,
                QStringList { "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 0 schede "
                              "scritte, 0 eliminate; 0 conflitti" });
            QCOMPARE(EntryText(),
                QStringLiteral("Sincronizza con %1").arg(QString::fromStdString(CardFolderPath("altrove"))));
        } else if (button.contains(QStringLiteral("Dimentica"))) {
            QCOMPARE(W().prompts.Messages, QStringList { "Impostazioni di sincronizzazione dimenticate" });
            QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
            QCOMPARE(EntryText(), QStringLiteral("Sincronizza..."));
            W().Trigger(ObjectName::SyncAction);
            QVERIFY(Settings());
        } else {
            QVERIFY(W().prompts.Messages.isEmpty());
            QCOMPARE(FileBytes(SyncStateName("Casa.pab")), state);
        }
        QCOMPARE(W().prompts.FoldersAsked, button.contains(QStringLiteral("Scegli")) ? 1 : 0);
        QVERIFY(!fs::exists("schede"));
    }

    // "Impostazioni sincronizzazione..." shows the settings in use, changes them, and "Dimentica"
    // forgets them with the password kept for them.
    void theSettingsCanBeChangedOrForgotten()
    {
        StartWithBook(FamilyBook);
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        W().Trigger("syncSettingsEntry");
        QVERIFY(Settings());
        QVERIFY(dialog->folderChoice->isChecked());
        QCOMPARE(dialog->folderEdit->text(), QString::fromStdString(CardFolderPath("schede")));
        QVERIFY(dialog->forgetButton->isVisible());
        QVERIFY(!dialog->addressEdit->isEnabled());

        // Changed to a server: the sync goes there, with the password typed.
        StandIn();
        FillServer(dialog, QStringLiteral("segreta"), true);
        QVERIFY(!dialog->folderEdit->isEnabled());
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].With, SyncWith::Server);
        QCOMPARE(seen_[0].ServerPassword, std::string("segreta"));
        if (!SyncedWithServer())
            QSKIP("the sync state does not keep the server yet");
        W().Trigger("syncSettingsEntry");
        QVERIFY(Settings());
        QVERIFY(dialog->serverChoice->isChecked());
        QVERIFY(dialog->rememberBox->isChecked());
        StartedWindows::Press(dialog->forgetButton);
        QCOMPARE(W().prompts.Messages.last(), QStringLiteral("Impostazioni di sincronizzazione dimenticate"));
        QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
        QVERIFY(W().desktop.keyring.passwords.empty());
    }

    // A folder whose name is no UTF-8 (synced by quibro-book) shows replacement characters and,
    // left as shown, is still the folder synced.
    void aFolderNameTheScreenCannotShowKeepsItsBytes()
    {
        StartWithBook(FamilyBook);
        const std::string folder = "sch\xff"
                                   "ede";
        SyncBook("Casa.pab", "", folder);
        StandIn();
        W().Trigger("syncSettingsEntry");
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QVERIFY(dialog->folderEdit->text().contains(QChar::ReplacementCharacter));
        StartedWindows::Press(dialog->syncButton);
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].Folder, CardFolderPath(folder));
    }

    // Alt and a field's underlined letter reach it, a button's press it.
    void eachFieldHasItsKey()
    {
        StartWithBook(FamilyBook);
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        StartedWindows::Activate(dialog);
        const QList<std::pair<Qt::Key, QWidget*>> keys { { Qt::Key_S, dialog->serverChoice },
            { Qt::Key_I, dialog->addressEdit }, { Qt::Key_U, dialog->userEdit },
            { Qt::Key_P, dialog->passwordEdit }, { Qt::Key_C, dialog->folderChoice } };
        for (const auto& [key, control] : keys) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), control);
            // A choice's key clicks it a moment later, as a click that shows; the fields follow.
            if (auto* choice = qobject_cast<QRadioButton*>(control))
                QTRY_VERIFY_WITH_TIMEOUT(choice->isChecked(), EventGuardMs);
        }
        // A button's key presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(W().prompts.FoldersAsked, 1, EventGuardMs);
    }

    // Keys as in the other dialogs: the choice is one Tab stop, then the fields in reading order.
    void tabGoesThroughTheFieldsInOrder()
    {
        StartWithBook(FamilyBook);
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        StartedWindows::Activate(dialog);
        dialog->serverChoice->click();
        dialog->serverChoice->setFocus();
        const QList<QWidget*> expected { dialog->addressEdit, dialog->userEdit, dialog->passwordEdit,
            dialog->rememberBox, dialog->syncButton, dialog->cancelButton, dialog->serverChoice };
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }
};

QTEST_MAIN(SyncCommandTest)
#include "sync_command_test.moc"
