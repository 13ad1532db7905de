// The dialog that shows what an import or a sync reported: the reasons counted first, then every
// line, and the list saved to a text file.
#include "ui/platform/prompts.h"
#include "ui/platform/report_dialog.h"

#include "support/temp_dir.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The first and third entries differ in place, name and number but share one reason, so these
// three lines must reduce to two reasons, counted 2 and 1.
const QStringList Lines {
    QString::fromUtf8("riga 3 (Rossi Mario): \"Cellulare\" scritto senza +39 → 3471234567"),
    QString::fromUtf8("riga 9: scheda senza END:VCARD, saltata"),
    QString::fromUtf8("b.vcf (Verdi Anna): riga 2: \"Cellulare\" scritto senza +39 → 3479999999"),
};

} // namespace

class ReportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theReasonsComeCountedBeforeEveryLine()
    {
        ReportDialog dialog(QStringLiteral("Fatto: 3 aggiunti, 0 doppi scartati"), Lines, {}, nullptr);
        dialog.show();
        QCOMPARE(dialog.summaryLabel->text(), QStringLiteral("Fatto: 3 aggiunti, 0 doppi scartati"));
        // What leads up to the reason is dropped, even the double prefix "b.vcf (Verdi Anna): riga
        // 2: ", and so is the tail from the arrow on; the singular "volta" goes with a count of 1.
        QCOMPARE(dialog.reasonsText->toPlainText(),
            QString::fromUtf8("2 volte: \"Cellulare\" scritto senza +39\n"
                              "1 volta: scheda senza END:VCARD, saltata"));
        QCOMPARE(dialog.linesText->toPlainText(), Lines.join(QLatin1Char('\n')));
        QVERIFY(dialog.findChild<QLabel*>() != nullptr);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        // The heading counts lines, not distinct reasons: 3 here, although only two reasons are
        // listed.
        QVERIFY2(labels.contains(QStringLiteral("3 avvisi, per motivo:")), qPrintable(labels.join('|')));
        // Resizable, and the list grows with it.
        const int listHeight = dialog.linesText->height();
        dialog.resize(dialog.width() + 200, dialog.height() + 300);
        // Retries while events are processed, because the layout may resize the list only after
        // resize() has returned.
        QTRY_VERIFY(dialog.linesText->height() > listHeight);
        QVERIFY(dialog.isSizeGripEnabled());
    }

    void twentyThousandLinesReadAsAFewCounts()
    {
        QStringList many;
        // Only the row number varies, from 1 to 20794, so all lines must fall under a single
        // reason, its count written with a dot between thousands.
        for (int i = 0; i < 20794; ++i)
            many << QStringLiteral("riga %1 (Rossi Mario): \"Cognome\" tagliato a 12 caratteri").arg(i + 1);
        ReportDialog dialog(QStringLiteral("Fatto"), many, {}, nullptr);
        QCOMPARE(dialog.reasonsText->toPlainText(),
            QStringLiteral("20.794 volte: \"Cognome\" tagliato a 12 caratteri"));
        QCOMPARE(dialog.linesText->blockCount(), 20794);
    }

    // Supplies the rows for the slot of the same name without _data, which Qt Test runs once per
    // row.
    void saveListWritesEveryLine_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void saveListWritesEveryLine()
    {
        QFETCH(bool, chosen);
        TempBookDir dir;
        QStringList messages;
        int asked = 0;
        // The first callback gives the file name, where an empty string means cancelled; the
        // second receives messages. Both capture locals by reference, so those are declared before
        // the dialog.
        const ReportDialog::Asking asking {
            [&] {
                ++asked;
                return chosen ? QStringLiteral("avvisi.txt") : QString();
            },
            [&](const QString& m) { messages << m; },
        };
        ReportDialog dialog(QStringLiteral("Fatto"), Lines, asking, nullptr);
        dialog.show();
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
        QCOMPARE(dialog.saveButton->text(), QStringLiteral("Salva elenco..."));
        QCOMPARE(asked, 1);
        // Neither a successful save nor a cancelled one shows a message.
        QVERIFY(messages.isEmpty());
        QFile file(QStringLiteral("avvisi.txt"));
        QCOMPARE(file.exists(), chosen);
        if (chosen) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The last line ends in a newline too, and the file is read without text translation,
            // so "\r\n" endings would fail here.
            QCOMPARE(QString::fromUtf8(file.readAll()), Lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        }
        QVERIFY(dialog.isVisible());
    }

    void aFileThatCannotBeWrittenSaysWhy()
    {
        TempBookDir dir;
        QStringList messages;
        // The path names a folder, manca, that the test never creates, so opening the file for
        // writing fails.
        const ReportDialog::Asking asking {
            [] { return QStringLiteral("manca/avvisi.txt"); },
            [&](const QString& m) { messages << m; },
        };
        ReportDialog dialog(QStringLiteral("Fatto"), Lines, asking, nullptr);
        dialog.SaveList();
        QCOMPARE(messages.size(), 1);
        QVERIFY(!messages[0].isEmpty());
    }

    // The real prompts show the dialog, and OK closes it.
    void theRealReportIsThisDialog()
    {
        QString shown;
        // Must be queued before Report, which blocks in the modal dialog's event loop; the timer
        // fires inside that loop, reads the summary and clicks OK so that Report can return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->summaryLabel->text();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        MakePrompts()->Report(QStringLiteral("Sincronizzato"), Lines);
        QCOMPARE(shown, QStringLiteral("Sincronizzato"));
    }
};

// Supplies main() with the application object widgets need; the .moc include below is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(ReportDialogTest)
#include "report_dialog_test.moc"
