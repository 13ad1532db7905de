// Export and import through the "Tools" menu, with the file dialogs answered by the test, and
// the progress shown on a long run.
#include "window_fixture.h"

#include "find_control.h"

#include "book/open_book.h"
#include "exchange/exchange.h"
#include "store/book_files.h"
#include "support/book_records.h"
#include "table/contact_table.h"
#include "ui/widgets/progress.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The macro is a string literal, joined with the slash at compile time, so file names can be
// appended directly.
const QString DataDir = QStringLiteral(QUIBRO_TEST_DATA "/");

// FamilyBook's Rossi again, with new contacts, a trash contact, an ignored line and a group line.
const QString NewContacts = DataDir + "ui/nuovi_contatti.txt";

QString Native(const fs::path& p)
{
    // Decodes the path's bytes as Qt does for file names, the reverse of the encodeName() used to
    // build the paths. Accented folders thus survive the trip to the file dialog's answer and
    // back.
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

} // namespace

class ExchangeCommandsTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    // These reach into the running program, so they may be used only between a start and Stop().
    BookState& State() { return W().program.State; }
    ContactTable& Table() { return W().program.Table; }
    QTableView* Lv() { return Find<QTableView>(W().Main(), ObjectName::ContactView); }

    // FamilyBook with the trash shown: Rossi, Bianchi, Verdi, Neri.
    void StartWithFamily()
    {
        StartWithBook(FamilyBook);
        QCOMPARE(Table().Count(), 4);
    }

    // The surnames of Casa.pab as a fresh opening with the trash shown finds them.
    static QStringList SurnamesOnDisk(BookState& state)
    {
        // A table of its own keeps the running program's rows out of the answer: what comes back
        // was read from the file. The state is the caller's, who can go on to read group names and
        // records from it.
        ContactTable table;
        OpenBook(state, table, "Casa.pab", "", TrashView::Show);
        QStringList surnames;
        for (int i = 0; i < table.Count(); ++i)
            surnames << QString::fromStdString(std::string(table.Row(i).Caption));
        return surnames;
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void exportWritesWhatTheTableShows_data()
    {
        // A typed name that holds "txt" in either case is used as it is; another gets the
        // extension added, so uscita becomes uscita.txt while txtcopia stays.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");

        QTest::newRow("no extension gets .txt") << "uscita"
                                                << "uscita.txt";
        QTest::newRow("capital TXT is used as typed") << "USCITA.TXT"
                                                      << "USCITA.TXT";
        QTest::newRow("txt anywhere in the name is enough") << "txtcopia"
                                                            << "txtcopia";
        QTest::newRow("an accented folder") << "Citt\u00e0/uscita"
                                            << "Citt\u00e0/uscita.txt";
    }

    void exportWritesWhatTheTableShows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);

        StartWithFamily();
        // Sorted away from the book's own order, so an export that followed the records instead of
        // the table would be noticed.
        W().Main().SortByColumn(1); // by first name, descending: Paola, Mario, Luca, Anna
        // The file goes to a folder other than the current one. The book is opened by a relative
        // name, so the last check makes sure that the export did not leave the program in the
        // chosen folder.
        const fs::path elsewhere = dir_->Path() / "altrove";
        const fs::path typedPath = elsewhere / QFile::encodeName(typed).toStdString();
        // Creates the accented folder of the last row too; the export does not make missing
        // folders, as exportFailures() shows.
        fs::create_directories(typedPath.parent_path());
        W().prompts.FileNames = { Native(typedPath) };
        W().Trigger(ObjectName::ExportExchangeAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Fatto" });

        const std::string bytes = FileBytes(elsewhere / QFile::encodeName(written).toStdString());
        // The same state and table are exported once more without the menu, so the two files must
        // agree byte for byte.
        ExportBook(State(), Table(), [] { return std::string("core.txt"); });
        QCOMPARE(bytes, FileBytes("core.txt"));
        // Skips the first line with its two-byte ending. The 13 characters after it are "7:" (2),
        // "Neri|" (5) and "Paola|" (6): Paola comes first in the descending order.
        const std::size_t secondLine = bytes.find("\r\n") + 2;
        QCOMPARE(bytes.substr(secondLine, 13), std::string("7:Neri|Paola|"));
        QCOMPARE(fs::current_path(), dir_->Path());
    }

    void exportNeedsRows_data()
    {
        QTest::addColumn<bool>("openABook");
        QTest::newRow("no book open") << false;
        QTest::newRow("a book with no contacts") << true;
    }

    void exportNeedsRows()
    {
        QFETCH(bool, openABook);

        // The empty book is there in both rows, but only the second opens it: an open book without
        // contacts is refused like no book at all.
        WriteBook("Vuota.pab", {});
        Start();
        if (openABook)
            W().OpenChosen();
        // The answer is ready but must still be in the queue at the end, which shows that the
        // refusal comes before the file dialog.
        W().prompts.FileNames = { "uscita.txt" };
        W().Trigger(ObjectName::ExportExchangeAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Nessun dato da esportare !!" });
        QCOMPARE(W().prompts.FileNames.size(), 1); // not asked
        QVERIFY(!fs::exists("uscita.txt"));
    }

    void exportFailures_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("messages");
        // With no answer queued the file dialog counts as cancelled, which ends the command
        // without a message.
        QTest::newRow("cancel") << QStringList() << QStringList();
        QTest::newRow("a folder that is not there")
            << QStringList { "manca/uscita" } << QStringList { "File not found" };
    }

    void exportFailures()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);

        StartWithFamily();
        W().prompts.FileNames = answers;
        W().Trigger(ObjectName::ExportExchangeAction);
        QCOMPARE(W().prompts.Messages, messages);
        QVERIFY(!fs::exists("manca"));
        // Counts the entries of the current directory, so a partly written file under another name
        // would be found as well.
        QCOMPARE(
            int(std::distance(fs::directory_iterator("."), fs::directory_iterator())), 1); // Casa.pab alone
    }

    void importAddsTheNewContacts()
    {
        StartWithFamily();
        // Selected before the import, so that the checks below can tell whether the added rows
        // moved or cleared the selection.
        Lv()->selectRow(2); // Verdi
        W().prompts.FileNames = { NewContacts };
        W().Trigger(ObjectName::ImportExchangeAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Fatto" });
        // The four contacts of the book keep their places and three are added at the end; Rossi,
        // already there, is not repeated. Read as UTF-8 the lone byte \xe0 becomes a replacement
        // character, so the accented letter itself is checked through the model.
        const QStringList expected
            = { "Rossi", "Bianchi", "Verdi", "Neri", "Gialli", "Cestinato", "Citt\xe0" };
        QCOMPARE(W().Surnames(), expected);
        QCOMPARE(Lv()->model()->rowCount(), 7);
        QCOMPARE(Lv()->model()->index(6, 0).data().toString(), QStringLiteral("Citt\u00e0"));
        QCOMPARE(Lv()->model()->index(6, 1).data().toString(), QStringLiteral("Jos\u00e8"));
        QCOMPARE(Table().Row(5).Picture, TrashGroup);
        QCOMPARE(Lv()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(Lv()->selectionModel()->selectedRows()[0].row(), 2);

        // The group line renamed the groups on screen and in the header at once.
        QCOMPARE(Find<QComboBox>(W().Dialog(), ObjectName::GroupSelector)->itemText(2),
            QStringLiteral("Famiglia    "));
        BookState reread;
        // This call opens the book into reread, so it has to come before the checks on its group
        // names and records.
        QCOMPARE(SurnamesOnDisk(reread), expected);
        QCOMPARE(reread.GroupNames[0], std::string("Amici       "));
        // Record 5 is the first one added, after the four of the family. Its six values are packed
        // in order, the empty ones keeping their separators.
        QCOMPARE(
            ReadRecord(reread, 5).PackedValues.Str(), std::string("02 2||||g2@example.org|amico di Mario|"));

        // Importing the same file again must add nothing. The queue is filled anew, since the
        // first import used its answer.
        W().prompts.FileNames = { NewContacts };
        W().Trigger(ObjectName::ImportExchangeAction);
        QCOMPARE(W().prompts.Messages, (QStringList { "Fatto", "Fatto" }));
        QCOMPARE(W().Surnames(), expected);
        // The count is one more than the seven contacts and would have grown if the second import
        // had appended anything, even a record the table does not show.
        QCOMPARE(RecordCount(BookFile("Casa.pab").Seen()), std::uint64_t { 8 });
    }

    // A number written shorter to fit its field is a report line, shown as the vCard import's.
    void importReportsTheNumbersItFitted()
    {
        StartWithFamily();
        // The mobile number is too long as written; without +39 and the blanks it is the ten
        // digits 3471234567. The import still ends with its usual message, and the change is told
        // apart in the report.
        WriteFileBytes("lunghi.txt", "0:Neri|Anna||+39 347 123 4567|||\r\n");
        W().prompts.FileNames = { QStringLiteral("lunghi.txt") };
        W().Trigger(ObjectName::ImportExchangeAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Fatto" });
        QCOMPARE(W().prompts.ReportDetails,
            QStringList {
                QString::fromUtf8("riga 1 (Neri Anna): \"Cellulare\" scritto senza +39 \u2192 3471234567") });
    }

    void importNeedsAnOpenBook()
    {
        Start();
        W().prompts.FileNames = { NewContacts };
        W().Trigger(ObjectName::ImportExchangeAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Nessuna rubrica attiva. Aprire o creare rubrica" });
        QCOMPARE(W().prompts.FileNames.size(), 1); // not asked
        QCOMPARE(Table().Count(), 0);
    }

    void importFailures_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("added");

        QTest::newRow("cancel") << QStringList() << QStringList() << QStringList();
        QTest::newRow("a file that is not there")
            << QStringList { "manca.txt" } << QStringList { "File not found" } << QStringList();
        // A failed import is not undone: the two contacts added before the error stay, in the
        // table and on disk, behind the four of the family.
        QTest::newRow("a field too long keeps what came before")
            << QStringList { DataDir + "exchange/range_error.txt" } << QStringList { "Range check error" }
            << QStringList { "Prima", QString(12, 'L') };
    }

    void importFailures()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, added);

        StartWithFamily();
        W().prompts.FileNames = answers;
        W().Trigger(ObjectName::ImportExchangeAction);
        QCOMPARE(W().prompts.Messages, messages);
        const QStringList expected = QStringList { "Rossi", "Bianchi", "Verdi", "Neri" } + added;
        QCOMPARE(W().Surnames(), expected);
        QCOMPARE(Lv()->model()->rowCount(), expected.size());
        BookState reread;
        QCOMPARE(SurnamesOnDisk(reread), expected);
    }

    void theDialogShowsOnlyOnALongRun()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, EventGuardMs));
        // Searched for again at each use, because the dialog goes away together with its
        // CommandProgress and a kept pointer would dangle.
        const auto dialog = [&] { return window.findChild<QProgressDialog*>(); };
        {
            CommandProgress quick(&window, QStringLiteral("Esportazione in corso..."));
            // Two reports in quick succession, the second of them complete: the dialog exists but
            // never shows. The braces end the object's life, and the dialog must go with it.
            quick.Callback()(512, 10000);
            quick.Callback()(10000, 10000);
            QVERIFY(dialog() && !dialog()->isVisible());
        }
        QVERIFY(!dialog());

        CommandProgress progress(&window, QStringLiteral("Importazione in corso..."));
        const ExchangeProgress report = progress.Callback();
        report(512, 10000);
        QVERIFY(!dialog()->isVisible());
        // The sleep runs no events, so a timer could not fire here. The next report itself has to
        // notice the time gone by and show the dialog.
        std::this_thread::sleep_for(std::chrono::milliseconds(450)); // a command busy, no events
        report(1024, 10000);
        QVERIFY(dialog()->isVisible());
        QCOMPARE(dialog()->labelText(), QStringLiteral("Importazione in corso..."));
        QCOMPARE(dialog()->windowModality(), Qt::ApplicationModal);
        QVERIFY(dialog()->findChildren<QPushButton*>().isEmpty());

        // While it shows, every report lets the event loop run: the windows paint.
        bool delivered = false;
        // A timer of 0 ms fires only when events are processed, so delivered turns true only if
        // the report ran them.
        QTimer::singleShot(0, &window, [&] { delivered = true; });
        report(2048, 10000);
        QVERIFY(delivered);

        // The dialog has no button to stop the run, and neither Escape nor closing it may hide it
        // for good: it is visible again at the next report.
        QTest::keyClick(dialog(), Qt::Key_Escape);
        dialog()->close();
        report(4096, 10000);
        QVERIFY(dialog()->isVisible());
        // Reaching the total hides the dialog at once, while the CommandProgress object is still
        // alive.
        report(10000, 10000);
        QVERIFY(!dialog()->isVisible());
    }
};

QTEST_MAIN(ExchangeCommandsTest)
#include "exchange_commands_test.moc"
