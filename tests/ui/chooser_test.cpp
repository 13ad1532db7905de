/*
 * Drives the chooser dialog and the contact window with simulated clicks and keys, then compares
 * what is on screen, in the program's state and in the book files. A test first writes its books
 * into a new directory, then calls Start(), and from there reaches the running program through
 * W(). A slot whose name ends in _data supplies the rows for the slot of the same name, which
 * fetches them by column name. The messages and questions the program would show collect in
 * W().prompts, so that tests can compare their text and order, and answers to questions are set
 * there before the press that asks them.
 */
#include "window_fixture.h"

#include "find_control.h"

#include "store/book_files.h"
#include "table/contact_table.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QWindow>

#include <filesystem>

Q_DECLARE_METATYPE(TrashView)

class ChooserTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    // Fills the creation panel and presses OK. The text "<placeholder>" means that a box is not
    // touched and keeps the words it started with, while an empty string is still typed, which
    // enters the box and takes those words away. The two cases end differently: untouched password
    // boxes are refused as different, emptied ones are accepted.
    void CreateThroughPanel(const QString& name, const QString& password, const QString& repeat)
    {
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::CreateButton));
        // An untouched name box is not an error: the placeholder itself becomes the name, and the
        // book is created as "Nome rubrica.pab".
        if (name != QLatin1String("<placeholder>")) {
            W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::BookNameBox), name);
        }
        if (password != QLatin1String("<placeholder>"))
            W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox), password);
        if (repeat != QLatin1String("<placeholder>"))
            W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::RepeatPasswordBox), repeat);
        // Callers look at the outcome right after this press without waiting, so creation has to
        // be finished when the press returns.
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
    }

    // Both accessors reach into the running program, so they are for use after Start().
    BookState& State() { return W().program.State; }
    ContactTable& Table() { return W().program.Table; }

private slots:
    // Qt Test runs init() and cleanup() around each data row, not just each test function, and
    // cleanup() also runs after a failed check has left the test early. Rows therefore share
    // neither files nor a running program.
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void startUpShowsTheChooserInFrontWithNoBookOpen()
    {
        WriteBook("Casa.pab", FamilyBook);
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        QVERIFY(dialogWindow.isVisible());
        QVERIFY(W().Main().isVisible());
        QCOMPARE(dialogWindow.ShownPanel(), Find<QWidget>(dialogWindow, ObjectName::ChooserPanel));
        // The dialog stays in front through the transient parent of its native window.
        // windowHandle() is null until a widget has a native window, so this comes after both
        // windows are known to be visible.
        QCOMPARE(dialogWindow.windowHandle()->transientParent(), W().Main().windowHandle());
        QVERIFY(!Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisible());
        QVERIFY(State().BookFileName.empty());
        // The title has three forms, told apart by where the dash stands: "Quibro - rubrica" with
        // no book, "Quibro rubrica - Casa.pab" after opening, and "Quibro - rubrica Casa" after
        // creating.
        QCOMPARE(W().Main().windowTitle(), QStringLiteral("Quibro - rubrica"));
        QCOMPARE(dialogWindow.windowTitle(), QStringLiteral("Form2"));
        // The index counts from 0, so the one book in the list is chosen from the start and can be
        // opened at once.
        QCOMPARE(dialogWindow.ChosenBook(), 0);
        QVERIFY(Find<QPushButton>(dialogWindow, ObjectName::OpenButton)->isEnabled());
        QVERIFY(W().prompts.Messages.isEmpty());
    }

    void anEmptyDirectoryDisablesOpenAndDelete()
    {
        Start();
        // -1 means that no book is chosen, and both buttons that act on a chosen book are disabled
        // with it.
        QCOMPARE(W().Dialog().ChosenBook(), -1);
        QVERIFY(!Find<QPushButton>(W().Dialog(), ObjectName::OpenButton)->isEnabled());
        QVERIFY(!Find<QPushButton>(W().Dialog(), ObjectName::DeleteButton)->isEnabled());
    }

    // Besides the outcomes, the rows fix the order of the checks: the passwords are compared
    // first, then the name is judged. The messages column must match in full, so an extra message
    // fails a row just as a missing one does.
    void create_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("created"); // empty: nothing created, the old book stays open
        QTest::addColumn<QString>("storedPassword");

        QTest::newRow("no password") << "Casa"
                                     << ""
                                     << "" << QStringList() << "Casa.pab"
                                     << "";
        QTest::newRow("matching passwords") << "Casa"
                                            << "segreto"
                                            << "segreto" << QStringList { "Password accettata" } << "Casa.pab"
                                            << "segreto";
        // The placeholders are the boxes' real text. "Password" and "Reinserire password" are
        // compared as if they had been typed, and they differ.
        QTest::newRow("both passwords left at their placeholders")
            << "Casa"
            << "<placeholder>"
            << "<placeholder>" << QStringList { "Password diverse" } << ""
            << "";
        QTest::newRow("passwords differ") << "Casa"
                                          << "abc"
                                          << "abd" << QStringList { "Password diverse" } << ""
                                          << "";
        QTest::newRow("name left at its placeholder") << "<placeholder>"
                                                      << ""
                                                      << "" << QStringList() << "Nome rubrica.pab"
                                                      << "";
        QTest::newRow("book exists") << "Lavoro"
                                     << ""
                                     << "" << QStringList { "Rubrica esistente - scegliere un nome diverso" }
                                     << ""
                                     << "";
        // "Lavoro" exists as well, but the differing passwords end the attempt before the name is
        // looked at, so there is one message and not two.
        QTest::newRow("mismatch is told before the name") << "Lavoro"
                                                          << "a"
                                                          << "b" << QStringList { "Password diverse" } << ""
                                                          << "";
        // The passwords match and are reported as accepted before the name is refused. "Password
        // accettata" therefore does not mean that a book was made.
        QTest::newRow("accepted password before a refused name")
            << ""
            << "x"
            << "x" << QStringList { "Password accettata", "Nome rubrica non valido !!" } << ""
            << "";
        QTest::newRow("no name") << ""
                                 << ""
                                 << "" << QStringList { "Nome rubrica non valido !!" } << ""
                                 << "";
        // With a separator let through, "../fuori" would name a file outside the book directory.
        QTest::newRow("slash") << "../fuori"
                               << ""
                               << "" << QStringList { "Nome rubrica non valido !!" } << ""
                               << "";
        // The literal holds a single backslash: the name typed is a\b.
        QTest::newRow("backslash") << "a\\b"
                                   << ""
                                   << "" << QStringList { "Nome rubrica non valido !!" } << ""
                                   << "";
        QTest::newRow("leading dot") << ".nascosta"
                                     << ""
                                     << "" << QStringList { "Nome rubrica non valido !!" } << ""
                                     << "";
    }

    // A book is already open before each attempt. That way a refusal can be seen to leave it open
    // and unchanged, and a success to replace it.
    void create()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QStringList, messages);
        QFETCH(QString, created);
        QFETCH(QString, storedPassword);

        // This file is also the existing book that the "Lavoro" rows collide with.
        WriteBook("Lavoro.pab", FamilyBook);
        Start();
        W().OpenChosen("");
        QCOMPARE(Table().Count(), 2);
        W().ShowChooser();
        // Read after the book was opened, so that the later comparison covers the creation attempt
        // alone.
        const auto lavoroBytes = FileBytes("Lavoro.pab");

        CreateThroughPanel(name, password, repeat);
        QCOMPARE(W().prompts.Messages, messages);
        // After a refusal the panel stays up for another try, and the directory still holds one
        // book, so no half-made file is left behind.
        if (created.isEmpty()) {
            QCOMPARE(State().BookFileName, std::string("Lavoro.pab"));
            QCOMPARE(Table().Count(), 2);
            QVERIFY(Find<QFrame>(W().Dialog(), ObjectName::PasswordPanel)->isVisible());
            QCOMPARE(ListBooks().size(), std::size_t(1));
            QCOMPARE(FileBytes("Lavoro.pab"), lavoroBytes);
            return;
        }
        const std::string file = created.toStdString();
        QCOMPARE(State().BookFileName, file);
        QCOMPARE(State().BookPassword, storedPassword.toStdString());
        QCOMPARE(Table().Count(), 0);
        // A new book holds its header record and nothing else, and numbering goes on from 1.
        QCOMPARE(State().NextRecordNo, std::uint16_t(1));
        // chopped(4) drops ".pab", so "Casa.pab" gives the title "Quibro - rubrica Casa".
        QCOMPARE(W().Main().windowTitle(), QStringLiteral("Quibro - rubrica ") + created.chopped(4));
        QVERIFY(!W().Dialog().isVisible());
        // The whole file is compared byte for byte: one header record that carries the password,
        // with nothing after it.
        QCOMPARE(FileBytes(file), RecordsBytes({ DefaultHeader(storedPassword.toStdString()) }));
        // The dialog is hidden by now, yet its list must already hold the new book beside
        // "Lavoro.pab".
        QCOMPARE(W().Dialog().Books().size(), std::size_t(2));
    }

    // Covers a failure of the file system, where create() covers refused input. The name and
    // passwords are acceptable here, so the attempt gets as far as making the file.
    void aFailedCreationChangesNothing()
    {
        WriteBook("Lavoro.pab", FamilyBook);
        Start();
        W().OpenChosen();
        W().ShowChooser();
        // The book directory itself is gone, so no file can be made in it.
        std::filesystem::remove_all(std::filesystem::current_path());
        CreateThroughPanel("Casa", "", "");
        QCOMPARE(W().prompts.Messages, QStringList { "File not found" });
        // File name, contacts and title must all still be those of the old book. A change that
        // clears any of them before the new file exists would break this.
        QCOMPARE(State().BookFileName, std::string("Lavoro.pab"));
        QCOMPARE(Table().Count(), 2);
        QCOMPARE(W().Main().windowTitle(), QStringLiteral("Quibro rubrica - Lavoro.pab"));
    }

    void enterPressesOk()
    {
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox), "Casa");
        // Entering the password boxes with empty text matters: left alone, their two different
        // placeholders would make OK refuse the book.
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox), "");
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox), "");
        // The key goes to a text box and not to the OK button, so the dialog itself has to turn
        // Return into a press of OK.
        QTest::keyClick(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox), Qt::Key_Return);
        QCOMPARE(State().BookFileName, std::string("Casa.pab"));
    }

    // Return presses the push button that has the focus, with the password panel hidden or shown.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("panelFirst");
        // The outcome is a key for the if chain in the test: "panel", "opened" and "asked" have
        // their own branches, and any other text is checked as "the panel is hidden". A new
        // outcome needs a branch of its own.
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Crea rubrica") << ObjectName::CreateButton << false << "panel";
        QTest::newRow("Apri rubrica") << ObjectName::OpenButton << false << "opened";
        QTest::newRow("Elimina rubrica") << ObjectName::DeleteButton << false << "asked";
        QTest::newRow("Apri rubrica, the panel shown") << ObjectName::OpenButton << true << "opened";
        QTest::newRow("Abort, the panel shown") << ObjectName::AbortButton << true << "no panel";
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, panelFirst);
        QFETCH(QString, outcome);
        WriteBook("Casa.pab", FamilyBook);
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        if (panelFirst)
            W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        auto* focused = dialogWindow.findChild<QPushButton*>(button);
        // Focus arrives as if by the Tab key, without a mouse click that could press the button by
        // itself.
        focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused, Qt::Key_Return);
        if (outcome == "panel")
            QVERIFY(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisible());
        else if (outcome == "opened")
            QCOMPARE(State().BookFileName, std::string("Casa.pab"));
        else if (outcome == "asked")
            QCOMPARE(W().prompts.Confirmations, QStringList { "confermi?" });
        else
            QVERIFY(!Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisible());
        // Creating would add a book and deleting would remove one. In the "asked" row this also
        // shows that the question alone leaves the book in place.
        QVERIFY2(ListBooks().size() == 1, "nothing else was pressed");
    }

    // After a book is opened or created, the keyboard is in its table.
    void theTableHasTheKeyboardAfterABookComes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("opened") << "open";
        QTest::newRow("opened with its password") << "password";
        QTest::newRow("created") << "create";
    }
    void theTableHasTheKeyboardAfterABookComes()
    {
        QFETCH(QString, how);
        // Just the "password" row protects the book; the other rows must not be stopped by a
        // password.
        WriteBook("Casa.pab", FamilyBook, how == "password" ? "chiave" : "");
        Start();
        if (how == "create") {
            CreateThroughPanel("Nuova", "", "");
        } else {
            W().OpenChosen();
            // Opening a protected book stops at the password panel, so this row goes on there and
            // reaches the table through OK instead of the open button.
            if (how == "password") {
                W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox), "chiave");
                W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
            }
        }
        QVERIFY(!State().BookFileName.empty());
        // Focus and window activation arrive through the event loop, hence the wait. focusWidget()
        // belongs to the active window, so once it is the table, the main window is active and the
        // next check needs no wait.
        QTRY_COMPARE_WITH_TIMEOUT(
            QApplication::focusWidget(), Find<QTableView>(W().Main(), ObjectName::ContactView), EventGuardMs);
        QCOMPARE(QApplication::activeWindow(), &W().Main());
    }

    void ctrlQEndsTheProgramFromTheDialogWindow()
    {
        Start();
        // The key must come from the dialog and not from the main window, so the dialog is made
        // active first.
        W().Activate(&W().Dialog());
        QTest::keyClick(
            Find<QPushButton>(W().Dialog(), ObjectName::CreateButton), Qt::Key_Q, Qt::ControlModifier);
        // The main window may close some events after the key, so this waits up to EventGuardMs
        // instead of checking at once.
        QTRY_VERIFY_WITH_TIMEOUT(!W().Main().isVisible(), EventGuardMs);
    }

    // Escape presses nothing, with or without the password panel.
    void escapeInTheDialogWindowDoesNothing()
    {
        WriteBook("Casa.pab", FamilyBook);
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        // Qt's own QDialog closes on Escape, which would leave the user without the chooser. The
        // key is tried on a button first, then in a text box of the panel, since each could handle
        // it differently.
        QTest::keyClick(Find<QPushButton>(dialogWindow, ObjectName::OpenButton), Qt::Key_Escape);
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        QTest::keyClick(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox), Qt::Key_Escape);
        QVERIFY(dialogWindow.isVisible());
        QVERIFY(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisible());
        QVERIFY(State().BookFileName.empty());
        QCOMPARE(ListBooks().size(), std::size_t(1));
    }

    // The limits hold for typing and not for text the program sets: 10 characters in the repeat
    // box and 15 in the name box.
    void typingStopsAtTheLimitButPlaceholdersStayWhole()
    {
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->text(),
            QStringLiteral("Reinserire password"));
        // The placeholder has 19 characters, already over the limit of 10, so another key adds
        // nothing and cuts nothing. QLineEdit's maxLength would shorten it, because it also
        // truncates text that is set.
        QTest::keyClicks(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox), "x");
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->text(),
            QStringLiteral("Reinserire password"));
        // Twelve letters are typed and the first ten stay; "k" and "l" are dropped.
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox), "abcdefghijkl");
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->text(),
            QStringLiteral("abcdefghij"));
        // Seventeen letters are typed and the first fifteen stay, up to "o".
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox), "abcdefghijklmnopq");
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->text(),
            QStringLiteral("abcdefghijklmno"));
    }

    void placeholdersGoOnlyWhileUnchanged()
    {
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        // Gaining focus empties a box that still holds its placeholder, before any key is pressed.
        Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->setFocus();
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->text(), QString());
        QTest::keyClicks(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox), "Casa");
        // Focus has to leave the box so that the next line is a new focus event. This time the
        // text is the user's, and it must survive.
        Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->setFocus();
        Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->setFocus();
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->text(), QStringLiteral("Casa"));
    }

    void maskShowsHashes()
    {
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        // The text is set directly, so this test does not depend on how the box handles focus or
        // typing.
        Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->setText("abc");
        Find<QCheckBox>(dialogWindow, ObjectName::MaskPasswordBox)->click();
        QCOMPARE(
            Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->displayText(), QStringLiteral("###"));
        // Masking changes what is drawn and not what is stored; a password read while masked must
        // still be "abc" and not "###".
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->text(), QStringLiteral("abc"));
        // The one check box governs both password boxes, while the name stays readable.
        QCOMPARE(
            Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->echoMode(), QLineEdit::Password);
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->echoMode(), QLineEdit::Normal);
        Find<QCheckBox>(dialogWindow, ObjectName::MaskPasswordBox)->click();
        QCOMPARE(
            Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->displayText(), QStringLiteral("abc"));
    }

    // The panel is built after the chooser is on screen: it still opens across the chooser's
    // foot, and every box has the bold font in which the longest placeholder fits.
    void thePasswordPanelOpensAtTheFootWithItsFittedFont()
    {
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        QVERIFY(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisible());
        QCOMPARE(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->parentWidget(),
            Find<QWidget>(dialogWindow, ObjectName::ChooserPanel));
        // The geometry is relative to the chooser panel: full width, 79 high, with the bottom
        // edges meeting. In a chooser 400 high, the panel would start at y = 321.
        QCOMPARE(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->geometry(),
            QRect(0, Find<QWidget>(dialogWindow, ObjectName::ChooserPanel)->height() - 79,
                Find<QWidget>(dialogWindow, ObjectName::ChooserPanel)->width(), 79));
        for (QLineEdit* box :
            { static_cast<QLineEdit*>(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)),
                static_cast<QLineEdit*>(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)),
                static_cast<QLineEdit*>(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)) }) {
            QVERIFY(box->isVisible());
            QCOMPARE(box->font().pixelSize(), 16);
            QVERIFY(box->font().bold());
            // The longest placeholder has to fit in 169 pixels (177 - 8) when measured in the font
            // the box really has, so a larger or wider font fails here.
            QVERIFY(QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("Reinserire password"))
                <= 177 - 8);
        }
    }

    void openProtected_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("boxAfter");

        // A password typed is used once: the box is empty after it, for the next one to be typed.
        QTest::newRow("right password") << "segreto" << true << QStringList() << "";
        QTest::newRow("wrong password") << "sbagliata" << false << QStringList { "Password errata" } << "";
        QTest::newRow("case counts") << "Segreto" << false << QStringList { "Password errata" } << "";
        // Nothing was tried, so there is nothing to refuse: the panel just appears, and its box
        // still shows the placeholder instead of being emptied.
        QTest::newRow("no password asks without a message") << "" << false << QStringList() << "Password";
    }

    void openProtected()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opened);
        QFETCH(QStringList, messages);
        QFETCH(QString, boxAfter);

        WriteBook("Casa.pab", FamilyBook, "segreto");
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        W().OpenChosen(typed);
        QCOMPARE(W().prompts.Messages, messages);
        // Checked for the refused rows too: the title already names the book while BookFileName is
        // still empty. To learn whether a book is open, ask the state and not the title.
        QCOMPARE(W().Main().windowTitle(), QStringLiteral("Quibro rubrica - Casa.pab"));
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->text(), boxAfter);
        if (opened) {
            QCOMPARE(State().BookFileName, std::string("Casa.pab"));
            QCOMPARE(Table().Count(), 2);
            QVERIFY(!dialogWindow.isVisible());
            return;
        }
        // A refused password leaves no book open and no contacts in the table, and the dialog
        // stays for another try.
        QVERIFY(State().BookFileName.empty());
        QCOMPARE(Table().Count(), 0);
        QVERIFY(dialogWindow.isVisible());
        QVERIFY(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisible());
        QVERIFY(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->isVisible());
        // The panel is shared between its purposes. To open a book it needs the password alone, so
        // the boxes for the name and the repeat are hidden.
        QVERIFY(!Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->isVisible());
        QVERIFY(!Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->isVisible());
        QCOMPARE(dialogWindow.PasswordPanelPurpose(), DialogWindow::PasswordPurpose::OpenBook);

        // OK asks again with what is typed now.
        Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->clear();
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox), "segreto");
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::OkButton));
        QCOMPARE(State().BookFileName, std::string("Casa.pab"));
        QCOMPARE(Table().Count(), 2);
        QVERIFY(!dialogWindow.isVisible());
        // The dialog is hidden now, so isVisible() would be false for everything in it.
        // isVisibleTo() tells whether a widget would show if the dialog did, which reveals that
        // the panel is closed but its hidden boxes are back, ready for creating.
        QVERIFY(!Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisibleTo(&dialogWindow));
        QVERIFY(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)
                    ->isVisibleTo(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)));
        QVERIFY(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)
                    ->isVisibleTo(Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)));
        QCOMPARE(dialogWindow.PasswordPanelPurpose(), DialogWindow::PasswordPurpose::CreateBook);
    }

    // The panel does not remember which book it was opened for. It asks for Casa, the choice moves
    // to Lavoro, and OK opens Lavoro, which has no password to ask for.
    void okInThePasswordModeOpensTheBookChosenThen()
    {
        WriteBook("Casa.pab", FamilyBook, "segreto");
        WriteBook("Lavoro.pab", { { 1, "Gialli" } });
        Start();
        QVERIFY(W().ChooseBook("Casa.pab"));
        W().OpenChosen("");
        QVERIFY(W().ChooseBook("Lavoro.pab"));
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
        QCOMPARE(State().BookFileName, std::string("Lavoro.pab"));
        QCOMPARE(Table().Count(), 1);
    }

    void trashOptions_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("surnames");
        // The count includes the header record. The book has four contacts, two of them in the
        // trash, so 1 + 4 = 5 records; emptying the trash leaves 1 + 2 = 3.
        QTest::addColumn<int>("recordsAfter");

        QTest::newRow("shown") << ObjectName::ShowTrashButton
                               << QStringList { "Rossi", "Bianchi", "Verdi", "Neri" } << 5;
        QTest::newRow("hidden") << ObjectName::HideTrashButton << QStringList { "Rossi", "Verdi" } << 5;
        QTest::newRow("emptied") << ObjectName::EmptyTrashButton << QStringList { "Rossi", "Verdi" } << 3;
    }

    void trashOptions()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, surnames);
        QFETCH(int, recordsAfter);

        WriteBook("Casa.pab", FamilyBook);
        Start();
        // The option is set before the book is opened, as it is the opening that applies it.
        W().Dialog().findChild<QRadioButton*>(option)->click();
        W().OpenChosen("");
        QCOMPARE(W().Surnames(), surnames);
        // Hiding differs from emptying here: both show two contacts, but hiding leaves the file at
        // 5 records while emptying shortens it to 3.
        QCOMPARE(std::filesystem::file_size("Casa.pab"), std::uintmax_t(recordsAfter) * RecordSize);
        QCOMPARE(Find<QTableView>(W().Main(), ObjectName::ContactView)->model()->rowCount(), surnames.size());
    }

    void abort_data()
    {
        // The mode is the number of a DialogWindow::PasswordPurpose: 0 creates, 1 changes the
        // password, 2 opens. The test casts it back, so these rows have to follow if the
        // enumerators are reordered.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dialogStays");

        QTest::newRow("creating") << 0 << false;
        QTest::newRow("changing the password") << 1 << false;
        // The chooser stays here because the user was in the middle of picking a book. Aborting
        // the other two purposes hides the dialog with the panel.
        QTest::newRow("asking the password to open") << 2 << true;
    }

    void abort()
    {
        QFETCH(int, mode);
        QFETCH(bool, dialogStays);

        // The password panel comes up for opening only if the book is protected, so mode 2 needs a
        // password and then gives a wrong one.
        WriteBook("Casa.pab", FamilyBook, mode == 2 ? "segreto" : "");
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        if (mode == 0) {
            W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        } else if (mode == 1) {
            W().OpenChosen("");
            W().Trigger(ObjectName::ChangePasswordAction);
        } else {
            W().OpenChosen("sbagliata");
        }
        QCOMPARE(dialogWindow.PasswordPanelPurpose(), static_cast<DialogWindow::PasswordPurpose>(mode));
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::AbortButton));
        // Whatever the panel was asking for, abort returns it to CreateBook, its purpose when
        // idle.
        QCOMPARE(dialogWindow.PasswordPanelPurpose(), DialogWindow::PasswordPurpose::CreateBook);
        // Two of the modes hide the whole dialog, so isVisible() would prove nothing about the
        // panel itself.
        QVERIFY(!Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisibleTo(&dialogWindow));
        QCOMPARE(dialogWindow.isVisible(), dialogStays);
        if (mode == 2)
            QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->text(), QString());

        // Creating afterwards shows the three boxes again, the name editable.
        dialogWindow.show();
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        QVERIFY(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->isVisible());
        QVERIFY(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->isVisible());
        QVERIFY(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->isEnabled());
    }

    void deleteBook_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("openFirst");

        QTest::newRow("OK") << true << false;
        QTest::newRow("Cancel") << false << false;
        QTest::newRow("OK on the open book") << true << true;
    }

    void deleteBook()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, openFirst);

        WriteBook("Casa.pab", FamilyBook);
        // The file beside the book shares its name with one more letter in the extension. It must
        // go with the book, and stay when the user cancels.
        WriteFileBytes("Casa.pabc", "companion");
        Start();
        if (openFirst) {
            W().OpenChosen("");
            W().ShowChooser();
        }
        // The answer has to be in place before the press, since the question is asked during it.
        W().prompts.ConfirmAnswers = { confirmed };
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::DeleteButton));
        QCOMPARE(W().prompts.Confirmations, QStringList { "confermi?" });
        QCOMPARE(std::filesystem::exists("Casa.pab"), !confirmed);
        QCOMPARE(std::filesystem::exists("Casa.pabc"), !confirmed);
        // This was the one book in the directory, so deleting it empties the list and disables
        // opening. One flag therefore decides all four checks.
        QCOMPARE(Find<QPushButton>(W().Dialog(), ObjectName::OpenButton)->isEnabled(), !confirmed);
        QCOMPARE(W().Dialog().Books().empty(), confirmed);
        // Deleting the open book also closes it: file name, contacts and title return to what they
        // are at start-up.
        if (openFirst) {
            QVERIFY(State().BookFileName.empty());
            QCOMPARE(Table().Count(), 0);
            QCOMPARE(W().Main().windowTitle(), QStringLiteral("Quibro - rubrica"));
        }
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("newPassword");
        // The first message appears when the panel comes up. "Password accettata" follows on OK
        // just for a new password; removing one passes without it.
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("new password")
            << "nuova" << QStringList { "Inserire nuova password e confermare.", "Password accettata" };
        QTest::newRow("password removed") << "" << QStringList { "Inserire nuova password e confermare." };
    }

    void changePassword()
    {
        QFETCH(QString, newPassword);
        QFETCH(QStringList, messages);

        WriteBook("Casa.pab", FamilyBook, "vecchia");
        Start();
        DialogWindow& dialogWindow = W().Dialog();
        W().OpenChosen("vecchia");
        // Opening the book has hidden the dialog, and the menu action belongs to the main window.
        // Each window is made active before it is used, as a user would do.
        W().Activate(&W().Main());
        W().Trigger(ObjectName::ChangePasswordAction);
        W().Activate(&dialogWindow);
        QVERIFY(dialogWindow.isVisible());
        QCOMPARE(dialogWindow.PasswordPanelPurpose(), DialogWindow::PasswordPurpose::ChangePassword);
        // The name box shows which book is being changed, extension included, but is disabled,
        // because this purpose must not rename the book.
        QVERIFY(!Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->isEnabled());
        QCOMPARE(
            Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->text(), QStringLiteral("Casa.pab"));
        QCOMPARE(
            Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->text(), QStringLiteral("Password"));
        QCOMPARE(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->text(),
            QStringLiteral("Reinserire password"));
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox), newPassword);
        W().Type(Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox), newPassword);
        // Removing the password needs both boxes really empty; a placeholder left in either would
        // count as text.
        if (newPassword.isEmpty()) {
            Find<LimitedEdit>(dialogWindow, ObjectName::PasswordBox)->clear();
            Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->clear();
        }
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::OkButton));
        QCOMPARE(W().prompts.Messages, messages);
        QVERIFY(!dialogWindow.isVisible());
        QCOMPARE(State().BookPassword, newPassword.toStdString());

        // The new password opens the book; the old one no longer does.
        W().ShowChooser();
        W().prompts.Messages.clear();
        W().OpenChosen("vecchia");
        // With a new password the old one is refused, and that refusal also closes the book that
        // was open, so the file name becomes empty. With the password removed, "vecchia" does no
        // harm and the book opens.
        QCOMPARE(State().BookFileName.empty(), !newPassword.isEmpty());
        W().OpenChosen(newPassword);
        QCOMPARE(State().BookFileName, std::string("Casa.pab"));
        // In the "password removed" row the book is opened a second time here, so the count also
        // shows that contacts are replaced and not added again.
        QCOMPARE(Table().Count(), 2);

        // "Crea rubrica" makes the name editable again.
        W().ShowChooser();
        W().Press(Find<QPushButton>(dialogWindow, ObjectName::CreateButton));
        QVERIFY(Find<LimitedEdit>(dialogWindow, ObjectName::BookNameBox)->isEnabled());
    }

    // With no book open, the action gives its message and stops: the panel stays hidden and its
    // purpose stays CreateBook.
    void changePasswordNeedsAnOpenBook()
    {
        WriteBook("Casa.pab", FamilyBook);
        Start();
        W().Trigger(ObjectName::ChangePasswordAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Nessuna rubrica attiva. Aprire o creare rubrica" });
        QVERIFY(!Find<QFrame>(W().Dialog(), ObjectName::PasswordPanel)->isVisible());
        QCOMPARE(W().Dialog().PasswordPanelPurpose(), DialogWindow::PasswordPurpose::CreateBook);
    }

    void aListOfTwoHundredBooks()
    {
        for (int i = 0; i < 200; ++i)
            WriteBook("Libro" + std::to_string(i) + ".pab", { { 0, "Contatto" + std::to_string(i) } });
        Start();
        QCOMPARE(W().Dialog().Books().size(), std::size_t(200));
        // The last name is taken from the list itself, so the test does not depend on whether the
        // books are sorted by text or by number.
        const std::string last = W().Dialog().Books().back();
        QVERIFY(W().ChooseBook(QString::fromStdString(last)));
        // Indexes count from 0, so the last of 200 books is 199.
        QCOMPARE(W().Dialog().ChosenBook(), 199);
        W().OpenChosen("");
        QCOMPARE(State().BookFileName, last);
        // Cuts the number out of the file name: "Libro" is 5 characters and ".pab" is 4, 9
        // together. "Libro99.pab" has 11, so substr(5, 2) gives "99" and the caption must be
        // "Contatto99".
        QCOMPARE(Table().Row(0).Caption, "Contatto" + last.substr(5, last.size() - 9));
    }

    // A file of zero bytes has no header record to read. It is still listed and can be chosen; the
    // trouble shows on opening, with one message, no open book and the chooser still up.
    void anUnreadableBookStopsWithItsMessage()
    {
        WriteFileBytes("Vuota.pab", "");
        Start();
        W().OpenChosen("");
        QCOMPARE(W().prompts.Messages, QStringList { "Range check error" });
        QVERIFY(State().BookFileName.empty());
        QVERIFY(W().Dialog().isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file included after it belongs
// here because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ChooserTest)
#include "chooser_test.moc"
