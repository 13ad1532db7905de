// The table keeps its sort and its search when the open book's rows are read again: after a
// sync, a reopen after another program's change and an import.
#include "window_fixture.h"

#include "ui/dialog/dialog_window.h"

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
            W().prompts.FolderNames = { QStringLiteral("schede") };
            W().Trigger("Sincronizza1");
        } else if (how == "import") {
            W().prompts.FileNames = { DataDir + "phone_21.vcf" };
            W().Trigger("ImportavCard1");
        } else {
            W().Form2().ReopenBook();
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
        // By first name, descending: Paola, Mario, Luca, Anna.
        const QStringList sorted { "Neri", "Rossi", "Verdi", "Bianchi" };
        QTest::newRow("sync, sorted") << "sync"
                                      << "" << sorted;
        QTest::newRow("reopen, sorted") << "reopen"
                                        << "" << sorted;
        QTest::newRow("import, sorted")
            << "import"
            << "" << QStringList { "Neri", "Rossi", "Verdi", "Nicol\xf2", "Bianchi", "Bianchi" };
        const QStringList found { "Rossi", "Neri", "Bianchi", "Verdi" };
        QTest::newRow("sync, found") << "sync"
                                     << "ss" << found;
        QTest::newRow("reopen, found") << "reopen"
                                       << "ss" << found;
        QTest::newRow("import, found")
            << "import"
            << "ss" << QStringList { "Rossi", "Neri", "Bianchi", "Verdi", "Nicol\xf2", "Bianchi" };
    }

    void sortAndSearchOutliveAReload()
    {
        QFETCH(QString, how);
        QFETCH(QString, find);
        QFETCH(QStringList, shown);

        StartWithBook(FamilyBook);
        W().ClickHeader(Nome);
        if (!find.isEmpty()) {
            W().Form1().l_Find->setText(find);
            W().Press(W().Form1().B_find);
        }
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
        W().Form1().l_Find->setText(QStringLiteral("ss"));
        W().Press(W().Form1().B_find);
        W().ShowChooser();
        QVERIFY(W().ChooseBook(QStringLiteral("Altra.pab")));
        W().OpenChosen();
        W().Form2().ReopenBook();
        QCOMPARE(W().Surnames(), (QStringList { "Zeta", "Alfa" }));
    }
};

QTEST_MAIN(KeptOrderTest)
#include "kept_order_test.moc"
