// The password boxes hold a password only until its command has used it: a box left holding it
// would open the next protected book chosen without asking, and its undo would give it back.

#include "window_fixture.h"

#include <QTableView>

class PasswordBoxesTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    DialogWindow& Form2() { return W().Form2(); }
    BookState& State() { return W().program.State; }

    void CreateProtected()
    {
        W().Press(Form2().B_crea);
        W().Type(Form2().E_nome, QStringLiteral("Nuova"));
        W().Type(Form2().E_pass, QStringLiteral("segreto"));
        W().Type(Form2().E_pass2, QStringLiteral("segreto"));
        W().Press(Form2().okButton);
        QCOMPARE(State().BookFileName, std::string("Nuova.pab"));
    }

    void ChangePassword()
    {
        W().OpenChosen(QStringLiteral("segreto"));
        W().Activate(&W().Form1());
        W().Trigger("Cambiopassword2");
        W().Activate(&Form2());
        W().Type(Form2().E_pass, QStringLiteral("nuova"));
        W().Type(Form2().E_pass2, QStringLiteral("nuova"));
        W().Press(Form2().okButton);
        QCOMPARE(State().BookPassword, std::string("nuova"));
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void everyBoxIsEmptyOnceItsCommandUsedIt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("book"); // the protected book opened afterwards
        QTest::newRow("create") << "create"
                                << "Nuova.pab";
        QTest::newRow("open") << "open"
                              << "Casa.pab";
        QTest::newRow("open with a wrong password") << "wrong"
                                                    << "Casa.pab";
        QTest::newRow("change of password") << "change"
                                            << "Casa.pab";
    }
    void everyBoxIsEmptyOnceItsCommandUsedIt()
    {
        QFETCH(QString, command);
        QFETCH(QString, book);
        WriteBook("Casa.pab", FamilyBook, "segreto");
        Start();
        if (command == "create")
            CreateProtected();
        else if (command == "open")
            W().OpenChosen(QStringLiteral("segreto"));
        else if (command == "wrong")
            W().OpenChosen(QStringLiteral("sbagliata"));
        else
            ChangePassword();
        for (QLineEdit* box : { Form2().E_pass, Form2().E_pass2 }) {
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + ": " + box->text()));
            QVERIFY2(!box->isUndoAvailable(), qPrintable(box->objectName()));
        }

        // "Apri rubrica" on a protected book right after asks for its password.
        if (!Form2().isVisible())
            W().ShowChooser();
        QVERIFY(W().ChooseBook(book));
        W().Press(Form2().B_apri);
        QVERIFY(State().BookFileName.empty());
        QCOMPARE(Form2().PasswordPanelMode, DialogWindow::PasswordPurpose::OpenBook);
        QCOMPARE(Form2().E_pass->text(), QStringLiteral("Password"));
    }
};

QTEST_MAIN(PasswordBoxesTest)
#include "password_boxes_test.moc"
