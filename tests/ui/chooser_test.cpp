#include "window_fixture.h"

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
    void CreateThroughPanel(const QString& name, const QString& password, const QString& repeat)
    {
        W().Press(W().Form2().B_crea);
        if (name != QLatin1String("<placeholder>")) {
            W().Type(W().Form2().E_nome, name);
        }
        if (password != QLatin1String("<placeholder>"))
            W().Type(W().Form2().E_pass, password);
        if (repeat != QLatin1String("<placeholder>"))
            W().Type(W().Form2().E_pass2, repeat);
        W().Press(W().Form2().okButton);
    }

    BookState& State() { return W().program.State; }
    ContactTable& Table() { return W().program.Table; }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void startUpShowsTheChooserInFrontWithNoBookOpen()
    {
        WriteBook("Casa.pab", FamilyBook);
        Start();
        DialogWindow& form2 = W().Form2();
        QVERIFY(form2.isVisible());
        QVERIFY(W().Form1().isVisible());
        QCOMPARE(form2.Panels->currentWidget(), form2.P_create);
        QCOMPARE(form2.windowHandle()->transientParent(), W().Form1().windowHandle());
        QVERIFY(!form2.P_pass->isVisible());
        QVERIFY(State().BookFileName.empty());
        QCOMPARE(W().Form1().windowTitle(), QStringLiteral("Quibro - rubrica"));
        QCOMPARE(form2.windowTitle(), QStringLiteral("Form2"));
        QCOMPARE(form2.ChosenBook(), 0);
        QVERIFY(form2.B_apri->isEnabled());
        QVERIFY(W().prompts.Messages.isEmpty());
    }

    void anEmptyDirectoryDisablesOpenAndDelete()
    {
        Start();
        QCOMPARE(W().Form2().ChosenBook(), -1);
        QVERIFY(!W().Form2().B_apri->isEnabled());
        QVERIFY(!W().Form2().B_elimina->isEnabled());
    }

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
        QTest::newRow("mismatch is told before the name") << "Lavoro"
                                                          << "a"
                                                          << "b" << QStringList { "Password diverse" } << ""
                                                          << "";
        QTest::newRow("accepted password before a refused name")
            << ""
            << "x"
            << "x" << QStringList { "Password accettata", "Nome rubrica non valido !!" } << ""
            << "";
        QTest::newRow("no name") << ""
                                 << ""
                                 << "" << QStringList { "Nome rubrica non valido !!" } << ""
                                 << "";
        QTest::newRow("slash") << "../fuori"
                               << ""
                               << "" << QStringList { "Nome rubrica non valido !!" } << ""
                               << "";
        QTest::newRow("backslash") << "a\\b"
                                   << ""
                                   << "" << QStringList { "Nome rubrica non valido !!" } << ""
                                   << "";
        QTest::newRow("leading dot") << ".nascosta"
                                     << ""
                                     << "" << QStringList { "Nome rubrica non valido !!" } << ""
                                     << "";
    }

    void create()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QStringList, messages);
        QFETCH(QString, created);
        QFETCH(QString, storedPassword);

        WriteBook("Lavoro.pab", FamilyBook);
        Start();
        W().OpenChosen("");
        QCOMPARE(Table().Count(), 2);
        W().ShowChooser();
        const auto lavoroBytes = FileBytes("Lavoro.pab");

        CreateThroughPanel(name, password, repeat);
        QCOMPARE(W().prompts.Messages, messages);
        if (created.isEmpty()) {
            QCOMPARE(State().BookFileName, std::string("Lavoro.pab"));
            QCOMPARE(Table().Count(), 2);
            QVERIFY(W().Form2().P_pass->isVisible());
            QCOMPARE(ListBooks().size(), std::size_t(1));
            QCOMPARE(FileBytes("Lavoro.pab"), lavoroBytes);
            return;
        }
        const std::string file = created.toStdString();
        QCOMPARE(State().BookFileName, file);
        QCOMPARE(State().BookPassword, storedPassword.toStdString());
        QCOMPARE(Table().Count(), 0);
        QCOMPARE(State().NextRecordNo, std::uint16_t(1));
        QCOMPARE(W().Form1().windowTitle(), QStringLiteral("Quibro - rubrica ") + created.chopped(4));
        QVERIFY(!W().Form2().isVisible());
        QCOMPARE(FileBytes(file), RecordsBytes({ DefaultHeader(storedPassword.toStdString()) }));
        QCOMPARE(W().Form2().Books().size(), std::size_t(2));
    }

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
        QCOMPARE(State().BookFileName, std::string("Lavoro.pab"));
        QCOMPARE(Table().Count(), 2);
        QCOMPARE(W().Form1().windowTitle(), QStringLiteral("Quibro rubrica - Lavoro.pab"));
    }

    void enterPressesOk()
    {
        Start();
        DialogWindow& form2 = W().Form2();
        W().Press(form2.B_crea);
        W().Type(form2.E_nome, "Casa");
        W().Type(form2.E_pass, "");
        W().Type(form2.E_pass2, "");
        QTest::keyClick(form2.E_pass2, Qt::Key_Return);
        QCOMPARE(State().BookFileName, std::string("Casa.pab"));
    }

    // Return presses the push button that has the focus, with the password panel hidden or shown.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("panelFirst");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Crea rubrica") << "B_crea" << false << "panel";
        QTest::newRow("Apri rubrica") << "B_apri" << false << "opened";
        QTest::newRow("Elimina rubrica") << "B_elimina" << false << "asked";
        QTest::newRow("Apri rubrica, the panel shown") << "B_apri" << true << "opened";
        QTest::newRow("Abort, the panel shown") << "B_abort" << true << "no panel";
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, panelFirst);
        QFETCH(QString, outcome);
        WriteBook("Casa.pab", FamilyBook);
        Start();
        DialogWindow& form2 = W().Form2();
        if (panelFirst)
            W().Press(form2.B_crea);
        auto* focused = form2.findChild<QPushButton*>(button);
        focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused, Qt::Key_Return);
        if (outcome == "panel")
            QVERIFY(form2.P_pass->isVisible());
        else if (outcome == "opened")
            QCOMPARE(State().BookFileName, std::string("Casa.pab"));
        else if (outcome == "asked")
            QCOMPARE(W().prompts.Confirmations, QStringList { "confermi?" });
        else
            QVERIFY(!form2.P_pass->isVisible());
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
        WriteBook("Casa.pab", FamilyBook, how == "password" ? "chiave" : "");
        Start();
        if (how == "create") {
            CreateThroughPanel("Nuova", "", "");
        } else {
            W().OpenChosen();
            if (how == "password") {
                W().Type(W().Form2().E_pass, "chiave");
                W().Press(W().Form2().okButton);
            }
        }
        QVERIFY(!State().BookFileName.empty());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), W().Form1().lv, EventGuardMs);
        QCOMPARE(QApplication::activeWindow(), &W().Form1());
    }

    void ctrlQEndsTheProgramFromTheDialogWindow()
    {
        Start();
        W().Activate(&W().Form2());
        QTest::keyClick(W().Form2().B_crea, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!W().Form1().isVisible(), EventGuardMs);
    }

    // Escape presses nothing, with or without the password panel.
    void escapeInTheDialogWindowDoesNothing()
    {
        WriteBook("Casa.pab", FamilyBook);
        Start();
        DialogWindow& form2 = W().Form2();
        QTest::keyClick(form2.B_apri, Qt::Key_Escape);
        W().Press(form2.B_crea);
        QTest::keyClick(form2.E_nome, Qt::Key_Escape);
        QVERIFY(form2.isVisible());
        QVERIFY(form2.P_pass->isVisible());
        QVERIFY(State().BookFileName.empty());
        QCOMPARE(ListBooks().size(), std::size_t(1));
    }

    void typingStopsAtTheLimitButPlaceholdersStayWhole()
    {
        Start();
        DialogWindow& form2 = W().Form2();
        W().Press(form2.B_crea);
        QCOMPARE(form2.E_pass2->text(), QStringLiteral("Reinserire password"));
        QTest::keyClicks(form2.E_pass2, "x");
        QCOMPARE(form2.E_pass2->text(), QStringLiteral("Reinserire password"));
        W().Type(form2.E_pass2, "abcdefghijkl");
        QCOMPARE(form2.E_pass2->text(), QStringLiteral("abcdefghij"));
        W().Type(form2.E_nome, "abcdefghijklmnopq");
        QCOMPARE(form2.E_nome->text(), QStringLiteral("abcdefghijklmno"));
    }

    void placeholdersGoOnlyWhileUnchanged()
    {
        Start();
        DialogWindow& form2 = W().Form2();
        W().Press(form2.B_crea);
        form2.E_nome->setFocus();
        QCOMPARE(form2.E_nome->text(), QString());
        QTest::keyClicks(form2.E_nome, "Casa");
        form2.E_pass2->setFocus();
        form2.E_nome->setFocus();
        QCOMPARE(form2.E_nome->text(), QStringLiteral("Casa"));
    }

    void maskShowsHashes()
    {
        Start();
        DialogWindow& form2 = W().Form2();
        W().Press(form2.B_crea);
        form2.E_pass->setText("abc");
        form2.CB_mask->click();
        QCOMPARE(form2.E_pass->displayText(), QStringLiteral("###"));
        QCOMPARE(form2.E_pass->text(), QStringLiteral("abc"));
        QCOMPARE(form2.E_pass2->echoMode(), QLineEdit::Password);
        QCOMPARE(form2.E_nome->echoMode(), QLineEdit::Normal);
        form2.CB_mask->click();
        QCOMPARE(form2.E_pass->displayText(), QStringLiteral("abc"));
    }

    // The panel is built after the chooser is on screen: it still opens across the chooser's
    // foot, and every box has the bold font in which the longest placeholder fits.
    void thePasswordPanelOpensAtTheFootWithItsFittedFont()
    {
        Start();
        DialogWindow& form2 = W().Form2();
        W().Press(form2.B_crea);
        QVERIFY(form2.P_pass->isVisible());
        QCOMPARE(form2.P_pass->parentWidget(), form2.P_create);
        QCOMPARE(
            form2.P_pass->geometry(), QRect(0, form2.P_create->height() - 79, form2.P_create->width(), 79));
        for (QLineEdit* box : { static_cast<QLineEdit*>(form2.E_nome), static_cast<QLineEdit*>(form2.E_pass),
                 static_cast<QLineEdit*>(form2.E_pass2) }) {
            QVERIFY(box->isVisible());
            QCOMPARE(box->font().pixelSize(), 16);
            QVERIFY(box->font().bold());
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
        DialogWindow& form2 = W().Form2();
        W().OpenChosen(typed);
        QCOMPARE(W().prompts.Messages, messages);
        QCOMPARE(W().Form1().windowTitle(), QStringLiteral("Quibro rubrica - Casa.pab"));
        QCOMPARE(form2.E_pass->text(), boxAfter);
        if (opened) {
            QCOMPARE(State().BookFileName, std::string("Casa.pab"));
            QCOMPARE(Table().Count(), 2);
            QVERIFY(!form2.isVisible());
            return;
        }
        QVERIFY(State().BookFileName.empty());
        QCOMPARE(Table().Count(), 0);
        QVERIFY(form2.isVisible());
        QVERIFY(form2.P_pass->isVisible());
        QVERIFY(form2.E_pass->isVisible());
        QVERIFY(!form2.E_nome->isVisible());
        QVERIFY(!form2.E_pass2->isVisible());
        QCOMPARE(form2.PasswordPanelMode, DialogWindow::PasswordPurpose::OpenBook);

        // OK asks again with what is typed now.
        form2.E_pass->clear();
        W().Type(form2.E_pass, "segreto");
        W().Press(form2.okButton);
        QCOMPARE(State().BookFileName, std::string("Casa.pab"));
        QCOMPARE(Table().Count(), 2);
        QVERIFY(!form2.isVisible());
        QVERIFY(!form2.P_pass->isVisibleTo(&form2));
        QVERIFY(form2.E_nome->isVisibleTo(form2.P_pass));
        QVERIFY(form2.E_pass2->isVisibleTo(form2.P_pass));
        QCOMPARE(form2.PasswordPanelMode, DialogWindow::PasswordPurpose::CreateBook);
    }

    void okInThePasswordModeOpensTheBookChosenThen()
    {
        WriteBook("Casa.pab", FamilyBook, "segreto");
        WriteBook("Lavoro.pab", { { 1, "Gialli" } });
        Start();
        QVERIFY(W().ChooseBook("Casa.pab"));
        W().OpenChosen("");
        QVERIFY(W().ChooseBook("Lavoro.pab"));
        W().Press(W().Form2().okButton);
        QCOMPARE(State().BookFileName, std::string("Lavoro.pab"));
        QCOMPARE(Table().Count(), 1);
    }

    void trashOptions_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("surnames");
        QTest::addColumn<int>("recordsAfter");

        QTest::newRow("shown") << "RB_cest_ok" << QStringList { "Rossi", "Bianchi", "Verdi", "Neri" } << 5;
        QTest::newRow("hidden") << "RadioButton2" << QStringList { "Rossi", "Verdi" } << 5;
        QTest::newRow("emptied") << "RB_svuota" << QStringList { "Rossi", "Verdi" } << 3;
    }

    void trashOptions()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, surnames);
        QFETCH(int, recordsAfter);

        WriteBook("Casa.pab", FamilyBook);
        Start();
        W().Form2().findChild<QRadioButton*>(option)->click();
        W().OpenChosen("");
        QCOMPARE(W().Surnames(), surnames);
        QCOMPARE(std::filesystem::file_size("Casa.pab"), std::uintmax_t(recordsAfter) * RecordSize);
        QCOMPARE(W().Form1().lv->model()->rowCount(), surnames.size());
    }

    void abort_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dialogStays");

        QTest::newRow("creating") << 0 << false;
        QTest::newRow("changing the password") << 1 << false;
        QTest::newRow("asking the password to open") << 2 << true;
    }

    void abort()
    {
        QFETCH(int, mode);
        QFETCH(bool, dialogStays);

        WriteBook("Casa.pab", FamilyBook, mode == 2 ? "segreto" : "");
        Start();
        DialogWindow& form2 = W().Form2();
        if (mode == 0) {
            W().Press(form2.B_crea);
        } else if (mode == 1) {
            W().OpenChosen("");
            W().Trigger("Cambiopassword2");
        } else {
            W().OpenChosen("sbagliata");
        }
        QCOMPARE(form2.PasswordPanelMode, static_cast<DialogWindow::PasswordPurpose>(mode));
        W().Press(form2.B_abort);
        QCOMPARE(form2.PasswordPanelMode, DialogWindow::PasswordPurpose::CreateBook);
        QVERIFY(!form2.P_pass->isVisibleTo(&form2));
        QCOMPARE(form2.isVisible(), dialogStays);
        if (mode == 2)
            QCOMPARE(form2.E_pass->text(), QString());

        // Creating afterwards shows the three boxes again, the name editable.
        form2.show();
        W().Press(form2.B_crea);
        QVERIFY(form2.E_nome->isVisible());
        QVERIFY(form2.E_pass2->isVisible());
        QVERIFY(form2.E_nome->isEnabled());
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
        WriteFileBytes("Casa.pabc", "companion");
        Start();
        if (openFirst) {
            W().OpenChosen("");
            W().ShowChooser();
        }
        W().prompts.ConfirmAnswers = { confirmed };
        W().Press(W().Form2().B_elimina);
        QCOMPARE(W().prompts.Confirmations, QStringList { "confermi?" });
        QCOMPARE(std::filesystem::exists("Casa.pab"), !confirmed);
        QCOMPARE(std::filesystem::exists("Casa.pabc"), !confirmed);
        QCOMPARE(W().Form2().B_apri->isEnabled(), !confirmed);
        QCOMPARE(W().Form2().Books().empty(), confirmed);
        if (openFirst) {
            QVERIFY(State().BookFileName.empty());
            QCOMPARE(Table().Count(), 0);
            QCOMPARE(W().Form1().windowTitle(), QStringLiteral("Quibro - rubrica"));
        }
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("newPassword");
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
        DialogWindow& form2 = W().Form2();
        W().OpenChosen("vecchia");
        W().Activate(&W().Form1());
        W().Trigger("Cambiopassword2");
        W().Activate(&form2);
        QVERIFY(form2.isVisible());
        QCOMPARE(form2.PasswordPanelMode, DialogWindow::PasswordPurpose::ChangePassword);
        QVERIFY(!form2.E_nome->isEnabled());
        QCOMPARE(form2.E_nome->text(), QStringLiteral("Casa.pab"));
        QCOMPARE(form2.E_pass->text(), QStringLiteral("Password"));
        QCOMPARE(form2.E_pass2->text(), QStringLiteral("Reinserire password"));
        W().Type(form2.E_pass, newPassword);
        W().Type(form2.E_pass2, newPassword);
        if (newPassword.isEmpty()) {
            form2.E_pass->clear();
            form2.E_pass2->clear();
        }
        W().Press(form2.okButton);
        QCOMPARE(W().prompts.Messages, messages);
        QVERIFY(!form2.isVisible());
        QCOMPARE(State().BookPassword, newPassword.toStdString());

        // The new password opens the book; the old one no longer does.
        W().ShowChooser();
        W().prompts.Messages.clear();
        W().OpenChosen("vecchia");
        QCOMPARE(State().BookFileName.empty(), !newPassword.isEmpty());
        W().OpenChosen(newPassword);
        QCOMPARE(State().BookFileName, std::string("Casa.pab"));
        QCOMPARE(Table().Count(), 2);

        // "Crea rubrica" makes the name editable again.
        W().ShowChooser();
        W().Press(form2.B_crea);
        QVERIFY(form2.E_nome->isEnabled());
    }

    void changePasswordNeedsAnOpenBook()
    {
        WriteBook("Casa.pab", FamilyBook);
        Start();
        W().Trigger("Cambiopassword2");
        QCOMPARE(W().prompts.Messages, QStringList { "Nessuna rubrica attiva. Aprire o creare rubrica" });
        QVERIFY(!W().Form2().P_pass->isVisible());
        QCOMPARE(W().Form2().PasswordPanelMode, DialogWindow::PasswordPurpose::CreateBook);
    }

    void aListOfTwoHundredBooks()
    {
        for (int i = 0; i < 200; ++i)
            WriteBook("Libro" + std::to_string(i) + ".pab", { { 0, "Contatto" + std::to_string(i) } });
        Start();
        QCOMPARE(W().Form2().Books().size(), std::size_t(200));
        const std::string last = W().Form2().Books().back();
        QVERIFY(W().ChooseBook(QString::fromStdString(last)));
        QCOMPARE(W().Form2().ChosenBook(), 199);
        W().OpenChosen("");
        QCOMPARE(State().BookFileName, last);
        QCOMPARE(Table().Row(0).Caption, "Contatto" + last.substr(5, last.size() - 9));
    }

    void anUnreadableBookStopsWithItsMessage()
    {
        WriteFileBytes("Vuota.pab", "");
        Start();
        W().OpenChosen("");
        QCOMPARE(W().prompts.Messages, QStringList { "Range check error" });
        QVERIFY(State().BookFileName.empty());
        QVERIFY(W().Form2().isVisible());
    }
};

QTEST_MAIN(ChooserTest)
#include "chooser_test.moc"
