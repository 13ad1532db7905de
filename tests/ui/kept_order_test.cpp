// The table keeps its sort and its search when the open book's rows are read again: after a
// sync, a reopen after another program's change and an import.
#include "window_fixture.h"

#include "sync/sync_book.h"
#include "ui/dialog/dialog_window.h"
#include "ui/sync/sync_controller.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

const QString DataDir = QStringLiteral(QUIBRO_TEST_DATA "/vcard/");
constexpr int Nome = 1;

} // namespace

class KeptOrderTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    void Reload(const QString& how)
    {
        if (how == "sync") {
            // Synced once before, so "Sincronizza..." goes straight to the folder.
            SyncBook("Casa.pab", "", "schede");
            W().Trigger(ObjectName::SyncAction);
            SyncController* sync = W().Main().findChild<SyncController*>();
            QVERIFY(QTest::qWaitFor([sync] { return !sync->Running(); }, EventGuardMs));
        } else if (how == "import") {
            W().prompts.FileNames = { DataDir + "phone_21.vcf" };
            W().Trigger(ObjectName::ImportCardsAction);
        } else {
            W().Dialog().ReopenBook();
        }
    }

private slots:
    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    void sortAndSearchOutliveAReload_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("sortedAfter"); // a header clicked again after the search
        // By first name, descending: Paola, Mario, Luca, Anna.
        const QStringList sorted { "Neri", "Rossi", "Verdi", "Bianchi" };
        QTest::newRow("sync, sorted") << "sync"
                                      << "" << sorted << false;
        QTest::newRow("reopen, sorted") << "reopen"
                                        << "" << sorted << false;
        QTest::newRow("import, sorted")
            << "import"
            << "" << QStringList { "Rotta", "Neri", "Rossi", "Verdi", "Nicol\xf2", "Bianchi", "Bianchi" }
            << false;
        const QStringList found { "Rossi", "Neri", "Bianchi", "Verdi" };
        QTest::newRow("sync, found") << "sync"
                                     << "ss" << found << false;
        QTest::newRow("reopen, found") << "reopen"
                                       << "ss" << found << false;
        QTest::newRow("import, found")
            << "import"
            << "ss" << QStringList { "Rossi", "Neri", "Bianchi", "Verdi", "Rotta", "Nicol\xf2", "Bianchi" }
            << false;
        // By first name again, now ascending, the found rows still marked.
        const QStringList foundThenSorted { "Bianchi", "Verdi", "Rossi", "Neri" };
        QTest::newRow("sync, found then sorted") << "sync"
                                                 << "ss" << foundThenSorted << true;
        QTest::newRow("reopen, found then sorted") << "reopen"
                                                   << "ss" << foundThenSorted << true;
    }

    void sortAndSearchOutliveAReload()
    {
        QFETCH(QString, how);
        QFETCH(QString, find);
        QFETCH(QStringList, shown);
        QFETCH(bool, sortedAfter);

        StartWithBook(FamilyBook);
        W().ClickHeader(Nome);
        if (!find.isEmpty()) {
            Find<QLineEdit>(W().Main(), ObjectName::FindBox)->setText(find);
            W().Press(Find<QToolButton>(W().Main(), ObjectName::FindButton));
        }
        if (sortedAfter)
            W().ClickHeader(Nome);
        const QStringList before = W().Surnames();
        Reload(how);
        QCOMPARE(W().Surnames(), shown);
        if (how != "import")
            QCOMPARE(W().Surnames(), before);
    }

    // Another book opened shows its own rows in their order, found by no earlier search.
    void anotherBookStartsInItsOwnOrder()
    {
        WriteBook("Altra.pab", { { 0, "Zeta", "Anna" }, { 0, "Alfa", "Bruno" } });
        StartWithBook(FamilyBook);
        W().ClickHeader(Nome);
        Find<QLineEdit>(W().Main(), ObjectName::FindBox)->setText(QStringLiteral("ss"));
        W().Press(Find<QToolButton>(W().Main(), ObjectName::FindButton));
        W().ShowChooser();
        QVERIFY(W().ChooseBook(QStringLiteral("Altra.pab")));
        W().OpenChosen();
        W().Dialog().ReopenBook();
        QCOMPARE(W().Surnames(), (QStringList { "Zeta", "Alfa" }));
    }
};

QTEST_MAIN(KeptOrderTest)
#include "kept_order_test.moc"
