// The password boxes hold a password only until its command has used it: a box left holding it
// would open the next protected book chosen without asking, and its undo would give it back.

#include "window_fixture.h"

#include "ui/widgets/limited_edit.h"

#include <QPushButton>
#include <QTableView>

// Each row runs one command that takes a password, looks at both boxes, and then tries to open a
// protected book to see that the program asks again.
class PasswordBoxesTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    DialogWindow& Dialog() { return W().Dialog(); }
    LimitedEdit* Box(const char* name) { return Find<LimitedEdit>(Dialog(), name); }
    BookState& State() { return W().program.State; }

    // Leaves the new protected book open. A failed check in here ends this helper alone, and the
    // calling test goes on.
    void CreateProtected()
    {
        W().Press(Find<QPushButton>(Dialog(), ObjectName::CreateButton));
        W().Type(Box(ObjectName::BookNameBox), QStringLiteral("Nuova"));
        W().Type(Box(ObjectName::PasswordBox), QStringLiteral("segreto"));
        W().Type(Box(ObjectName::RepeatPasswordBox), QStringLiteral("segreto"));
        W().Press(Find<QPushButton>(Dialog(), ObjectName::OkButton));
        QCOMPARE(State().BookFileName, std::string("Nuova.pab"));
    }

    void ChangePassword()
    {
        // The book is opened with its old password first, as the change applies to the open book.
        W().OpenChosen(QStringLiteral("segreto"));
        W().Activate(&W().Main());
        W().Trigger(ObjectName::ChangePasswordAction);
        W().Activate(&Dialog());
        W().Type(Box(ObjectName::PasswordBox), QStringLiteral("nuova"));
        W().Type(Box(ObjectName::RepeatPasswordBox), QStringLiteral("nuova"));
        W().Press(Find<QPushButton>(Dialog(), ObjectName::OkButton));
        // The new password in the program's state shows that the command went through, so the
        // boxes are looked at after a real change.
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
        // The book is protected in each row, which is what makes "sbagliata" a wrong password and
        // the last step below a question.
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
        for (LimitedEdit* box : { Box(ObjectName::PasswordBox), Box(ObjectName::RepeatPasswordBox) }) {
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + ": " + box->text()));
            // An empty box can still keep the old text in its undo history, so the history is
            // checked separately.
            QVERIFY2(!box->isUndoAvailable(), qPrintable(box->objectName()));
        }

        // "Apri rubrica" on a protected book right after asks for its password.
        if (!Dialog().isVisible())
            W().ShowChooser();
        // After "create" this is the book just made, whose password was typed a moment ago. In the
        // other rows it is Casa.pab.
        QVERIFY(W().ChooseBook(book));
        W().Press(Find<QPushButton>(Dialog(), ObjectName::OpenButton));
        // An empty name shows that the press did not open the book with a password left over from
        // the command before.
        QVERIFY(State().BookFileName.empty());
        QCOMPARE(Dialog().PasswordPanelPurpose(), DialogWindow::PasswordPurpose::OpenBook);
        // While it waits for a password the box holds the word "Password" as its own text, so it
        // is not empty here.
        QCOMPARE(Box(ObjectName::PasswordBox)->text(), QStringLiteral("Password"));
    }
};

QTEST_MAIN(PasswordBoxesTest)
#include "password_boxes_test.moc"
