/*
 * Checks what the program does with a book's path given at its start: it makes the book's folder
 * its working directory, then opens the book, asks for its password or says that the file is not
 * found. The tests begin from the folder "Rubriche" that init fills with two open books, a
 * protected one and a file that is no book. A table of cases feeds the first test, which looks at
 * the folder, the messages, the open book and the dialog after the start. The second goes on from
 * the password panel to the opened book.
 */
#include "window_fixture.h"

#include "find_control.h"

#include <QFrame>

#include <filesystem>

namespace fs = std::filesystem;

// The program started with a book's path, as the file manager starts it.
class StartWithBookTest : public QObject, public WindowTest {
    Q_OBJECT

private slots:
    // NewDirectory comes first because the paths after it are relative. The folder must exist
    // before the books are written into it.
    void init()
    {
        NewDirectory();
        fs::create_directory("Rubriche");
        // Listed ahead of the others, so the chooser's own first choice is never the one asked for.
        WriteBook("Rubriche/Altra.pab", { { 0, "Altri" } });
        WriteBook("Rubriche/Casa.pab", FamilyBook);
        // The same contacts as in Casa.pab, so the password is what sets the two apart.
        WriteBook("Rubriche/Segreta.pab", FamilyBook, "segreto");
        // The file exists but is empty, a case apart from a path that leads nowhere.
        WriteFileBytes("Rubriche/note.txt", "");
    }
    void cleanup() { Stop(); }

    // An empty "opened" means that no book opens, an empty "asksPasswordOf" that no password is
    // asked for; no row fills both.
    void worksInTheBooksFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("asksPasswordOf");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("a book opens") << "Rubriche/Casa.pab" << false << "Rubriche"
                                      << "Casa.pab"
                                      << "" << none;
        // The path is relative here too; the test puts the temporary directory before it, as that
        // is known only at run time.
        QTest::newRow("by its absolute path") << "Rubriche/Casa.pab" << true << "Rubriche"
                                              << "Casa.pab"
                                              << "" << none;
        QTest::newRow("a protected book asks for its password")
            << "Rubriche/Segreta.pab" << false << "Rubriche"
            << ""
            << "Segreta.pab" << none;
        // The folder is there although the file is no book, so the program still moves into it.
        QTest::newRow("a file that is no book") << "Rubriche/note.txt" << false << "Rubriche"
                                                << ""
                                                << "" << QStringList { "File not found" };
        // With no folder to move into, the working directory stays where it was: an empty folder
        // stands for the top directory.
        QTest::newRow("a folder that is missing") << "Manca/Casa.pab" << false << ""
                                                  << ""
                                                  << "" << QStringList { "File not found" };
    }

    void worksInTheBooksFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, absolute);
        QFETCH(QString, folder);
        QFETCH(QString, opened);
        QFETCH(QString, asksPasswordOf);
        QFETCH(QStringList, messages);
        // Kept before the start, since the program changes the working directory and a relative
        // path would then mean something else.
        const fs::path top = dir_->Path();
        Start(absolute ? QString::fromStdString((top / path.toStdString()).string()) : path);

        // The system reports the working directory with its links resolved, so the expected path
        // is resolved in the same way before the two are compared.
        QCOMPARE(fs::current_path(), fs::weakly_canonical(top / folder.toStdString()));
        QCOMPARE(W().prompts.Messages, messages);
        DialogWindow& dialogWindow = W().Dialog();
        QCOMPARE(W().program.State.BookFileName, opened.toStdString());
        // The dialog shows exactly when no book was opened, be it for a password or after an
        // error.
        QCOMPARE(dialogWindow.isVisible(), opened.isEmpty());
        if (!opened.isEmpty())
            QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Verdi" }));
        QCOMPARE(
            Find<QFrame>(dialogWindow, ObjectName::PasswordPanel)->isVisible(), !asksPasswordOf.isEmpty());
        if (!asksPasswordOf.isEmpty()) {
            // The panel must belong to the book asked for. Altra.pab is listed first, so a chooser
            // left on its own first choice fails here.
            QCOMPARE(dialogWindow.Books().at(static_cast<std::size_t>(dialogWindow.ChosenBook())),
                asksPasswordOf.toStdString());
            // Typing the password twice is for a new book; an existing one asks once.
            QVERIFY(!Find<LimitedEdit>(dialogWindow, ObjectName::RepeatPasswordBox)->isVisible());
        }
    }

    // The password panel goes on as in the chooser: the right password opens the book asked for.
    void theAskedPasswordOpensTheBook()
    {
        Start(QStringLiteral("Rubriche/Segreta.pab"));
        // Emptied first, so that the box holds the typed password and nothing before it.
        Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox)->clear();
        W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox), QStringLiteral("segreto"));
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
        // The name carries no folder, as the program already works inside "Rubriche".
        QCOMPARE(W().program.State.BookFileName, std::string("Segreta.pab"));
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Verdi" }));
        QVERIFY(!W().Dialog().isVisible());
    }
};

QTEST_MAIN(StartWithBookTest)
#include "start_with_book_test.moc"
