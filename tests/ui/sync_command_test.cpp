// "Sincronizza..." in the "Tools" menu, with the folder dialog answered by the test.
#include "window_fixture.h"

#include "store/book_files.h"
#include "table/contact_table.h"

#include <QTableView>

#include <filesystem>

namespace fs = std::filesystem;

class SyncCommandTest : public QObject, public WindowTest {
    Q_OBJECT

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void theFirstSyncAsksForTheFolderLaterOnesUseItsState()
    {
        StartWithBook(FamilyBook);
        W().prompts.FolderNames = { QStringLiteral("schede") };
        W().Trigger("Sincronizza1");
        QCOMPARE(W().prompts.FoldersAsked, 1);
        QCOMPARE(W().prompts.Messages,
            QStringList {
                "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 2 schede scritte, "
                "0 eliminate; 0 conflitti" });
        QCOMPARE(int(std::distance(fs::directory_iterator("schede"), fs::directory_iterator())), 2);

        // A card from elsewhere: the table shows it after the next sync, with the trash as shown.
        WriteFileBytes("schede/altro.vcf",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:altro\r\nN:Blu;Lia;;;\r\nFN:Lia Blu\r\nEND:VCARD\r\n");
        W().Trigger("Sincronizza1");
        QCOMPARE(W().prompts.FoldersAsked, 1);
        QCOMPARE(W().prompts.Messages.last(),
            QStringLiteral(
                "Sincronizzato: 1 aggiunto alla rubrica, 0 aggiornati, 0 cestinati; 0 schede scritte, "
                "0 eliminate; 0 conflitti"));
        QCOMPARE(W().Surnames(), (QStringList { "Rossi", "Bianchi", "Verdi", "Neri", "Blu" }));
        QCOMPARE(W().Form1().lv->model()->rowCount(), 5);
    }

    void reportLinesFollowTheSummary()
    {
        StartWithBook(FamilyBook);
        fs::create_directory("schede");
        WriteFileBytes("schede/rotta.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nnonsense\r\n");
        W().prompts.FolderNames = { QStringLiteral("schede") };
        W().Trigger("Sincronizza1");
        QCOMPARE(W().prompts.Messages.size(), 1);
        QVERIFY(W().prompts.Messages[0].startsWith(QStringLiteral("Sincronizzato: 0 aggiunti")));
        QCOMPARE(W().prompts.ReportDetails.size(), 1);
        QVERIFY2(W().prompts.ReportDetails[0].startsWith(QStringLiteral("rotta.vcf: ")),
            qPrintable(W().prompts.ReportDetails[0]));
    }

    void cancelOrNoBookDoNothing()
    {
        StartWithBook(FamilyBook);
        W().Trigger("Sincronizza1"); // the folder dialog cancelled
        QVERIFY(W().prompts.Messages.isEmpty());
        QVERIFY(!fs::exists(SyncStateName("Casa.pab")));
        Stop();
        NewDirectory();
        Start();
        W().Trigger("Sincronizza1");
        QCOMPARE(W().prompts.Messages, QStringList { "Nessuna rubrica attiva. Aprire o creare rubrica" });
        QCOMPARE(W().prompts.FoldersAsked, 0);
    }
};

QTEST_MAIN(SyncCommandTest)
#include "sync_command_test.moc"
