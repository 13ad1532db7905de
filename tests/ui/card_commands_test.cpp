// The vCard and CSV entries of the "Tools" menu, with the file dialogs answered by the test.
#include "window_fixture.h"

#include "find_control.h"

#include "book/commit.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "table/contact_table.h"
#include "vcard/vcard_export.h"

#include <QDir>
#include <QMenu>

namespace {

// The macro has to expand to a quoted literal so that it joins with "/vcard/". The trailing slash
// lets tests append a bare file name.
const QString DataDir = QStringLiteral(QUIBRO_TEST_DATA "/vcard/");
const QString Changed
    = QString::fromUtf8("La rubrica è stata modificata da un altro programma: viene riaperta");

} // namespace

// The tests queue dialog answers in W().prompts, trigger a menu entry by its object name, then
// compare the recorded prompts and the files on disk. Answers must be set before Trigger, since
// the command asks for them while it runs.
class CardCommandsTest : public QObject, public WindowTest {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so one row does
    // not start with the files another row wrote.
    void init() { NewDirectory(); }
    // This also runs after a failed QCOMPARE, which returns from the test early, so the stop
    // belongs here and not at the end of each test.
    void cleanup() { Stop(); }

    void theEntriesFollowTheExchangeEntries()
    {
        Start();
        QStringList texts;
        for (const QAction* a : Find<QMenu>(W().Main(), ObjectName::ToolsMenu)->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. Order counts too, and the separator has to stand just before "Cambio
        // password".
        QCOMPARE(texts,
            (QStringList { "Importa record", "Esporta record", "Esporta vCard...", "Importa vCard / CSV...",
                "Sincronizza...", "Impostazioni sincronizzazione...", "Trova doppioni...", "-",
                "Cambio password", "Nomi gruppi" }));
    }

    void exportWritesTheChosenVersion_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("version");
        QTest::newRow("the first filter is 3.0") << 0 << "VERSION:3.0\r\n";
        QTest::newRow("the second 4.0") << 1 << "VERSION:4.0\r\n";
    }

    void exportWritesTheChosenVersion()
    {
        QFETCH(int, filter);
        QFETCH(QString, version);

        StartWithBook(FamilyBook);
        // The name is given without an extension, while the message and the file checked below are
        // schede.vcf, so this also covers the added suffix.
        W().prompts.FileNames = { QStringLiteral("schede") };
        W().prompts.FilterAnswer = filter;
        W().Trigger(ObjectName::ExportCardsAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Fatto: 4 contatti esportati in schede.vcf" });
        QCOMPARE(W().prompts.Filters, QStringList { "vCard 3.0 (*.vcf);;vCard 4.0 (*.vcf)" });
        QCOMPARE(W().prompts.Suggested, QStringList { "Casa.vcf" });
        const std::string written = FileBytes("schede.vcf");
        QVERIFY(written.find(version.toStdString()) != std::string::npos);
        // The same state and table are exported a second time without the menu, with filter 0
        // mapped to 3.0 and 1 to 4.0. Equal bytes then show that the menu entry passes on the
        // chosen version and adds nothing of its own.
        ExportVCards(W().program.State, W().program.Table, [&] {
            return CardFile { "core.vcf", filter == 0 ? VCardVersion::V3 : VCardVersion::V4 };
        });
        QCOMPARE(written, FileBytes("core.vcf"));
        QVERIFY(written.find("CATEGORIES:Cestino\r\n") != std::string::npos); // the trash is shown
    }

    void exportNeedsRows()
    {
        StartWithBook({});
        W().prompts.FileNames = { QStringLiteral("schede.vcf") };
        W().Trigger(ObjectName::ExportCardsAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Nessun dato da esportare !!" });
        QCOMPARE(W().prompts.FileNames.size(), 1); // not asked
    }

    // A sync state that cannot be read (here a folder in its place) shows when the export reads it:
    // only once a file was chosen.
    void exportReadsTheSyncStateOnlyForAChosenFile_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("messages");
        // An empty answer list plays the cancelled dialog. No message is expected, although the
        // unreadable sync state is already in place.
        QTest::newRow("cancelled") << QStringList {} << QStringList {};
        QTest::newRow("chosen") << QStringList { "schede.vcf" } << QStringList { "File access denied" };
    }

    void exportReadsTheSyncStateOnlyForAChosenFile()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);

        StartWithBook(FamilyBook);
        // The book is opened first because the folder's name is derived from its file name.
        QVERIFY(QDir().mkdir(QString::fromStdString(SyncStateName(W().program.State.BookFileName))));
        W().prompts.FileNames = answers;
        W().Trigger(ObjectName::ExportCardsAction);
        QCOMPARE(W().prompts.Messages, messages);
        QVERIFY(!QFile::exists(QStringLiteral("schede.vcf")));
    }

    void importSaysWhatWasAddedDroppedAndSkipped()
    {
        StartWithBook(FamilyBook);
        // One answer for each of the two imports, both naming the same file.
        W().prompts.FileNames = { DataDir + "phone_21.vcf", DataDir + "phone_21.vcf" };
        W().Trigger(ObjectName::ImportCardsAction);
        W().Trigger(ObjectName::ImportCardsAction);
        QCOMPARE(
            W().prompts.Filters, (QStringList { "vCard, CSV (*.vcf *.csv)", "vCard, CSV (*.vcf *.csv)" }));
        // The first run adds all 3 cards. The second meets the same 3 again and drops them, so the
        // counts swap.
        QCOMPARE(W().prompts.Messages,
            (QStringList { "Fatto: 3 aggiunti, 0 doppi scartati", "Fatto: 0 aggiunti, 3 doppi scartati" }));
        // Only the first import's report is compared, as one string, so the order of its lines
        // matters: 5, 19, then 10.
        QCOMPARE(W().prompts.ReportDetails.first(),
            QString::fromUtf8(
                "riga 5 (Nicol\u00f2 Giovanni): \"Cellulare\" scritto senza spazi n\u00e9 segni \u2192 "
                "+39333123456\n"
                "riga 19 (Bianchi Anna): \"PHOTO\": propriet\u00e0 che la rubrica non tiene, lasciata "
                "fuori\nriga 10 (Rotta Scheda): scheda senza END:VCARD, letta fino alla fine"));
        // Four surnames from the book plus three imported make seven, and the second import leaves
        // that unchanged. Bianchi stands twice: a shared surname alone does not make a contact a
        // duplicate.
        QCOMPARE(W().Surnames(),
            (QStringList { "Rossi", "Bianchi", "Verdi", "Neri", "Nicol\xf2", "Bianchi", "Rotta" }));
    }

    void importNeedsAnOpenBook()
    {
        Start();
        W().prompts.FileNames = { DataDir + "office.csv" };
        W().Trigger(ObjectName::ImportCardsAction);
        QCOMPARE(W().prompts.Messages, QStringList { "Nessuna rubrica attiva. Aprire o creare rubrica" });
        QCOMPARE(W().prompts.FileNames.size(), 1); // not asked
    }

    void aBookAnotherProgramChangedIsReadAgain_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The import row leaves "written" empty because an import has no output file to look for.
        QTest::newRow("import") << ObjectName::ImportCardsAction << DataDir + "office.csv"
                                << "";
        QTest::newRow("export") << ObjectName::ExportCardsAction << "schede.vcf"
                                << "schede.vcf";
    }

    // The other program appends a contact after the window opened the book: the command writes
    // nothing, says so and the window shows the book as it is now.
    void aBookAnotherProgramChangedIsReadAgain()
    {
        QFETCH(QString, entry);
        QFETCH(QString, chosen);
        QFETCH(QString, written);

        StartWithBook(FamilyBook);
        // A second state and table opened on the same file play the other program, leaving the
        // window's own copy in memory out of date.
        BookState other;
        ContactTable otherTable;
        QCOMPARE(OpenBook(other, otherTable, W().program.State.BookFileName, "", TrashView::Show),
            OpenResult::Opened);
        CommitRecord(other, otherTable, RecordOf({ 0, "Altro" }), nullptr, CommitMode::Write);
        // Taken after the other program's write, so the later comparison shows that the command
        // left that write intact.
        const std::string before = FileBytes(W().program.State.BookFileName);
        W().prompts.FileNames = { chosen };
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid throughout Trigger.
        W().Trigger(entry.toLatin1().constData());
        QCOMPARE(W().prompts.Messages, QStringList { Changed });
        QCOMPARE(FileBytes(W().program.State.BookFileName), before);
        if (!written.isEmpty())
            QVERIFY(!QFile::exists(written));
        // Altro was added only through the other state, so the window can list it only after
        // reading the file again.
        QVERIFY(W().Surnames().contains(QStringLiteral("Altro")));
    }

    void importErrorsShowTheRunTimeMessage()
    {
        StartWithBook(FamilyBook);
        W().prompts.FileNames = { QStringLiteral("manca.vcf") };
        W().Trigger(ObjectName::ImportCardsAction);
        QCOMPARE(W().prompts.Messages, QStringList { "File not found" });
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated moc code has to be included
// after it.
QTEST_MAIN(CardCommandsTest)
#include "card_commands_test.moc"
