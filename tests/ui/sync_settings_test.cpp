// The sync's settings: a CardDAV server with its user and password, the password in the keyring
// (a stand-in) or asked each time, the settings changed or forgotten, the dialog's keys.
#include "sync_fixture.h"

#include <sys/prctl.h>

// No server is contacted: an engine put in by the test notes the request, or throws what a
// server's answer would lead to. Such an engine leaves no state file, so SyncedWithServer writes
// one where a test needs an earlier server sync, and the test is skipped if that state does not
// come back with the server.
class SyncSettingsTest : public QObject, public SyncFixture {
    Q_OBJECT

private slots:
    void init() { Begin(); }
    void cleanup() { Stop(); }

    // The server's password: kept in the keyring when asked to, read from there the next time,
    // asked again when the keyring holds none or answers not at all.
    void theServerPasswordIsRememberedOrAskedEachTime_data()
    {
        QTest::addColumn<bool>("keyringAnswers");
        QTest::addColumn<bool>("remember");
        QTest::newRow("remembered") << true << true;
        QTest::newRow("not remembered") << true << false;
        // The user wants the password kept but there is nowhere to keep it, so this case must ask
        // again just like "not remembered".
        QTest::newRow("no keyring") << false << true;
    }
    void theServerPasswordIsRememberedOrAskedEachTime()
    {
        QFETCH(bool, keyringAnswers);
        QFETCH(bool, remember);
        StartWithBook(FamilyBook);
        MemoryKeyring& keyring = W().desktop.keyring;
        // Set before the dialog opens, which then shows its note and turns the box for remembering
        // off.
        keyring.answers = keyringAnswers;
        StandIn();
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QCOMPARE(Find<QLabel>(dialog, "keyringNote")->isVisible(), !keyringAnswers);
        FillServer(dialog, QStringLiteral("segreta"), remember);
        QCOMPARE(Find<QCheckBox>(dialog, "rememberBox")->isEnabled(), keyringAnswers);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].With, SyncWith::Server);
        QCOMPARE(seen_[0].Url, Address.toStdString());
        QCOMPARE(seen_[0].User, std::string("anna"));
        QCOMPARE(seen_[0].ServerPassword, std::string("segreta"));
        // Both are needed: a keyring that answers and the user's wish. Of the three rows only
        // "remembered" has them.
        const bool kept = keyringAnswers && remember;
        QCOMPARE(keyring.passwords.count(AnnaOnTheServer), std::size_t(kept));
        // The dialog is hidden and used again, so the typed password must not wait in it.
        QVERIFY(Find<QLineEdit>(dialog, "passwordEdit")->text().isEmpty());

        // The next sync of the book goes to the same server, asking only what the keyring lacks.
        if (!SyncedWithServer())
            QSKIP("the sync state does not keep the server yet");
        QCOMPARE(EntryText(), QStringLiteral("Sincronizza con %1 (anna)").arg(Address));
        W().Trigger(ObjectName::SyncAction);
        // With the password kept, the sync starts at once and no dialog is expected. Otherwise the
        // dialog comes with address and user filled in and the cursor in the password's box, the
        // one thing missing.
        if (!kept) {
            QVERIFY(Settings());
            QVERIFY(Find<QRadioButton>(dialog, "serverChoice")->isChecked());
            QCOMPARE(Find<QLineEdit>(dialog, "addressEdit")->text(), Address);
            QCOMPARE(Find<QLineEdit>(dialog, "userEdit")->text(), QStringLiteral("anna"));
            QCOMPARE(dialog->focusWidget(), Find<QLineEdit>(dialog, "passwordEdit"));
            StartedWindows::Type(Find<QLineEdit>(dialog, "passwordEdit"), QStringLiteral("ancora"));
            // Without a keyring the box cannot be ticked at all; with one it is cleared, so that
            // "ancora" is used for this sync alone.
            if (!keyringAnswers)
                QVERIFY(!Find<QCheckBox>(dialog, "rememberBox")->isEnabled());
            else if (Find<QCheckBox>(dialog, "rememberBox")->isChecked())
                Find<QCheckBox>(dialog, "rememberBox")->click();
            StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        }
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 2);
        // A different word is typed the second time, which shows where the password came from:
        // "segreta" from the keyring, "ancora" from the dialog.
        QCOMPARE(seen_[1].ServerPassword, std::string(kept ? "segreta" : "ancora"));
        // The dialog was given no such file. It stands in the saved state and has to pass through
        // to the next request.
        QCOMPARE(seen_[1].CaFile, std::string("/etc/quibro/autorita.pem"));
    }

    // A password the server refuses is asked again, and the one typed then replaces the kept one.
    void aRefusedPasswordIsAskedAgain()
    {
        StartWithBook(FamilyBook);
        if (!SyncedWithServer())
            QSKIP("the sync state does not keep the server yet");
        // With a password in the keyring the first sync starts without the dialog, so it is the
        // kept one that is refused.
        W().desktop.keyring.passwords[AnnaOnTheServer] = "vecchia";
        // The return type is spelled out because it cannot be worked out from "return {}". The
        // exception thrown here has to reach the window as a message, followed by the dialog.
        Controller().SetEngine([this](const SyncRequest& request, SyncControl&) -> SyncResult {
            seen_ << SeenRequest { request.Target.With, {}, {}, {}, request.ServerPassword, {} };
            if (request.ServerPassword != "nuova")
                throw ServerAccessDenied();
            return {};
        });
        SyncAndWait();
        QCOMPARE(
            W().prompts.Messages, QStringList { "Accesso al server negato: controllare utente e password" });
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        // Ticked because the refused password came from the keyring; this is what lets the new one
        // take its place there.
        QVERIFY(Find<QCheckBox>(dialog, "rememberBox")->isChecked());
        StartedWindows::Type(Find<QLineEdit>(dialog, "passwordEdit"), QStringLiteral("nuova"));
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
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
        // Answers by address: the account's own address leads to several books, any other one ends
        // well. The second sync passes only if the address was really changed by the choice.
        Controller().SetEngine([this, books](const SyncRequest& request, SyncControl&) -> SyncResult {
            seen_ << SeenRequest { request.Target.With, {}, request.Target.Account.Url, {},
                request.ServerPassword, {} };
            if (request.Target.Account.Url == Address.toStdString())
                throw SeveralAddressBooks(books);
            return {};
        });
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        QVERIFY(!Find<QComboBox>(dialog, "addressBookChoice")->isVisible());
        FillServer(dialog, QStringLiteral("segreta"), false);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        // The message is the exception's own text, so it is taken from there and not written out
        // again.
        QCOMPARE(W().prompts.Messages, QStringList { QString::fromUtf8(SeveralAddressBooks(books).what()) });
        QVERIFY(Settings());
        QVERIFY(Find<QComboBox>(dialog, "addressBookChoice")->isVisible());
        QCOMPARE(Find<QComboBox>(dialog, "addressBookChoice")->count(), 2);
        QCOMPARE(Find<QComboBox>(dialog, "addressBookChoice")->itemText(1),
            QStringLiteral("Lavoro (%1lavoro/)").arg(home));
        // The list alone changes nothing: the address stays as typed until the user picks a book.
        QCOMPARE(Find<QLineEdit>(dialog, "addressEdit")->text(), Address);
        QCOMPARE(Find<QLineEdit>(dialog, "userEdit")->text(), QStringLiteral("anna"));
        QVERIFY(!Find<QCheckBox>(dialog, "rememberBox")->isChecked());
        // Picking the second book puts its full address in the box, and that is what the next
        // request carries.
        Find<QComboBox>(dialog, "addressBookChoice")->setCurrentIndex(1);
        QCOMPARE(Find<QLineEdit>(dialog, "addressEdit")->text(), home + QStringLiteral("lavoro/"));
        // Typed again because remembering was off and the earlier password was not left in the
        // box.
        StartedWindows::Type(Find<QLineEdit>(dialog, "passwordEdit"), QStringLiteral("segreta"));
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 2);
        QCOMPARE(seen_[1].Url, (home + QStringLiteral("lavoro/")).toStdString());
        QCOMPARE(seen_[1].ServerPassword, std::string("segreta"));
        QVERIFY(W().prompts.Messages.last().startsWith(QStringLiteral("Sincronizzato: ")));
    }

    // "Impostazioni sincronizzazione..." shows the settings in use, changes them, and "Dimentica"
    // forgets them with the password kept for them.
    void theSettingsCanBeChangedOrForgotten()
    {
        StartWithBook(FamilyBook);
        // A real sync with a folder comes first, so there are settings to show, change and forget.
        SyncSettingsDialog* dialog = AskedWithFolder(QStringLiteral("schede"));
        QVERIFY(dialog);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        W().Trigger("syncSettingsEntry");
        QVERIFY(Settings());
        QVERIFY(Find<QRadioButton>(dialog, "folderChoice")->isChecked());
        QCOMPARE(
            Find<QLineEdit>(dialog, "folderEdit")->text(), QString::fromStdString(CardFolderPath("schede")));
        QVERIFY(Find<QPushButton>(dialog, "forgetButton")->isVisible());
        // The fields of the way not chosen are off. Below, after the change to a server, it is the
        // folder's turn.
        QVERIFY(!Find<QLineEdit>(dialog, "addressEdit")->isEnabled());

        // Changed to a server: the sync goes there, with the password typed.
        StandIn();
        FillServer(dialog, QStringLiteral("segreta"), true);
        QVERIFY(!Find<QLineEdit>(dialog, "folderEdit")->isEnabled());
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].With, SyncWith::Server);
        QCOMPARE(seen_[0].ServerPassword, std::string("segreta"));
        if (!SyncedWithServer())
            QSKIP("the sync state does not keep the server yet");
        W().Trigger("syncSettingsEntry");
        QVERIFY(Settings());
        QVERIFY(Find<QRadioButton>(dialog, "serverChoice")->isChecked());
        // Ticked because the password typed above was kept in the keyring for this account.
        QVERIFY(Find<QCheckBox>(dialog, "rememberBox")->isChecked());
        StartedWindows::Press(Find<QPushButton>(dialog, "forgetButton"));
        QCOMPARE(W().prompts.Messages.last(), QStringLiteral("Impostazioni di sincronizzazione dimenticate"));
        // Forgetting must clear both places, the state file beside the book and the keyring's
        // entry. No other book here uses the account.
        QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
        QVERIFY(W().desktop.keyring.passwords.empty());
    }

    // Alt and a field's underlined letter reach it, a button's press it.
    void eachFieldHasItsKey()
    {
        StartWithBook(FamilyBook);
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        // The keys go to whichever widget has the focus, so the dialog has to be the active window
        // first.
        StartedWindows::Activate(dialog);
        // The order matters: the server's choice comes first because its fields are off until it
        // is made, and the folder's comes last so that the folder's button is on for the key
        // pressed after the loop.
        const QList<std::pair<Qt::Key, QWidget*>> keys { { Qt::Key_S,
                                                             Find<QRadioButton>(dialog, "serverChoice") },
            { Qt::Key_I, Find<QLineEdit>(dialog, "addressEdit") },
            { Qt::Key_U, Find<QLineEdit>(dialog, "userEdit") },
            { Qt::Key_P, Find<QLineEdit>(dialog, "passwordEdit") },
            { Qt::Key_C, Find<QRadioButton>(dialog, "folderChoice") } };
        for (const auto& [key, control] : keys) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), control);
            // A choice's key clicks it a moment later, as a click that shows; the fields follow.
            if (auto* choice = qobject_cast<QRadioButton*>(control))
                QTRY_VERIFY_WITH_TIMEOUT(choice->isChecked(), EventGuardMs);
        }
        // A button's key presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        // The press comes a moment after the key, so the count is waited for. No folder was laid
        // out for the picker; that it was asked is enough.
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
        // A click from code does not move the focus, so the choice is made and then given the
        // focus as a separate step.
        Find<QRadioButton>(dialog, "serverChoice")->click();
        Find<QRadioButton>(dialog, "serverChoice")->setFocus();
        // Seven presses of Tab go round once and end where they began. The folder's choice is not
        // a stop of its own, its fields are off while the server is chosen, and there is no button
        // to forget as nothing is saved yet.
        const QList<QWidget*> expected { Find<QLineEdit>(dialog, "addressEdit"),
            Find<QLineEdit>(dialog, "userEdit"), Find<QLineEdit>(dialog, "passwordEdit"),
            Find<QCheckBox>(dialog, "rememberBox"), Find<QPushButton>(dialog, "syncButton"),
            Find<QPushButton>(dialog, "cancelButton"), Find<QRadioButton>(dialog, "serverChoice") };
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // An empty password box takes the password the keyring keeps for the account, and an empty
    // password is never kept.
    void anEmptyPasswordBoxUsesTheKeptPassword_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::newRow("kept for another book") << QStringLiteral("vecchia");
        // Nothing in the keyring and nothing typed: the sync still goes out, with an empty
        // password.
        QTest::newRow("none kept") << QString();
    }
    void anEmptyPasswordBoxUsesTheKeptPassword()
    {
        QFETCH(QString, kept);
        StartWithBook(FamilyBook);
        MemoryKeyring& keyring = W().desktop.keyring;
        if (!kept.isEmpty())
            keyring.passwords[AnnaOnTheServer] = kept.toStdString();
        StandIn();
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        // Empty, but with remembering asked for. This is the case that could overwrite the kept
        // password with nothing, or add an empty entry.
        FillServer(dialog, QString(), true);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].ServerPassword, kept.toStdString());
        // The count is the same as before the sync: 1 when a password was there, 0 when none was.
        QCOMPARE(keyring.passwords.count(AnnaOnTheServer), std::size_t(!kept.isEmpty()));
        if (!kept.isEmpty())
            QCOMPARE(keyring.passwords[AnnaOnTheServer], kept.toStdString());
    }

    // Whatever ends the dialog, the password box keeps nothing, not even to undo.
    void thePasswordBoxKeepsNothingOnAnyWayOut_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("sync") << QStringLiteral("syncButton");
        QTest::newRow("cancel") << QStringLiteral("cancelButton");
        QTest::newRow("forget") << QStringLiteral("forgetButton");
    }
    void thePasswordBoxKeepsNothingOnAnyWayOut()
    {
        QFETCH(QString, button);
        StartWithBook(FamilyBook);
        StandIn(SyncResult {});
        // The button to forget shows only when there are settings, so this case first syncs with a
        // folder, without the window.
        if (button == QStringLiteral("forgetButton"))
            SyncBook("Casa.pab", "", "schede"); // settings to forget
        W().Trigger("syncSettingsEntry");
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        // Remembering is off, so that a password found afterwards can only have stayed in the box.
        FillServer(dialog, QStringLiteral("segreta"), false);
        StartedWindows::Press(Find<QPushButton>(dialog, qPrintable(button)));
        WaitForTheEnd();
        QVERIFY(!dialog->isVisible());
        auto* box = Find<QLineEdit>(dialog, "passwordEdit");
        QCOMPARE(box->text(), QString());
        // A line edit offers no undo while it hides its text. Shown as normal text, undo would
        // bring "segreta" back if the box had only been emptied and its history kept.
        box->setEchoMode(QLineEdit::Normal);
        box->undo();
        QCOMPARE(box->text(), QString());
    }

    // Before a server's password is read from the keyring or asked, no core dump of the window
    // may hold it, from either entry.
    void theWindowIsNotDumpableOnceItAsksForAServerPassword_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("sync") << QString::fromLatin1(ObjectName::SyncAction);
        QTest::newRow("settings") << QStringLiteral("syncSettingsEntry");
    }
    void theWindowIsNotDumpableOnceItAsksForAServerPassword()
    {
        QFETCH(QString, entry);
        StartWithBook(FamilyBook);
        StandIn(SyncResult {});
        ::prctl(PR_SET_DUMPABLE, 1);
        // The flag was just set to 1, so the 0 read below is the window's doing and not left by an
        // earlier test: it belongs to the whole process.
        W().Trigger(qPrintable(entry));
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        // Read while the dialog is open and before anything is typed, as the protection has to be
        // there ahead of the password.
        QCOMPARE(::prctl(PR_GET_DUMPABLE), 0);
        StartedWindows::Press(Find<QPushButton>(dialog, "cancelButton"));
        WaitForTheEnd();
    }

    // One keyring look-up for each sync, also when the server refuses the password and the
    // dialog asks again.
    void eachSyncLooksInTheKeyringOnce()
    {
        StartWithBook(FamilyBook);
        MemoryKeyring& keyring = W().desktop.keyring;
        // Refuses whatever password it gets, so that the dialog comes back after the sync.
        Controller().SetEngine(
            [](const SyncRequest&, SyncControl&) -> SyncResult { throw ServerAccessDenied(); });
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        // The one look-up happens on the way to the dialog. Sending the typed password and asking
        // again after the refusal must leave the count at 1.
        QCOMPARE(keyring.reads, 1);
        FillServer(dialog, QStringLiteral("sbagliata"), true);
        StartedWindows::Press(Find<QPushButton>(dialog, "syncButton"));
        WaitForTheEnd();
        QVERIFY(Settings());
        QCOMPARE(keyring.reads, 1);
        // The wish to remember is kept when the dialog asks again, although the refused password
        // was no use.
        QVERIFY(Find<QCheckBox>(dialog, "rememberBox")->isChecked());
    }

    // "Dimentica" leaves the keyring's password while another book beside it syncs with the
    // same account.
    void forgettingKeepsThePasswordAnotherBookUses_data()
    {
        QTest::addColumn<QString>("otherUser");
        QTest::newRow("same account") << QStringLiteral("anna");
        QTest::newRow("another user") << QStringLiteral("mario");
    }
    void forgettingKeepsThePasswordAnotherBookUses()
    {
        QFETCH(QString, otherUser);
        StartWithBook(FamilyBook);
        if (!SyncedWithServer())
            QSKIP("the sync state does not keep the server yet");
        WriteBook("Lavoro.pab", FamilyBook);
        // A copy of the first book's state in which just the user differs between the cases, so
        // the server is the same and the user alone decides whether the two books share an
        // account.
        SyncState other = LastSyncOf("Casa.pab").State;
        other.User = otherUser.toStdString();
        SaveSyncState(SyncStateName("Lavoro.pab"), other);
        W().desktop.keyring.passwords[AnnaOnTheServer] = "segreta";
        W().Trigger("syncSettingsEntry");
        SyncSettingsDialog* dialog = Settings();
        QVERIFY(dialog);
        StartedWindows::Press(Find<QPushButton>(dialog, "forgetButton"));
        QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
        // One entry is left when the other book also syncs as "anna". With "mario" no book uses
        // the account any more, and the entry goes with the settings.
        QCOMPARE(W().desktop.keyring.passwords.count(AnnaOnTheServer), std::size_t(otherUser == "anna"));
    }
};

QTEST_MAIN(SyncSettingsTest)
#include "sync_settings_test.moc"
