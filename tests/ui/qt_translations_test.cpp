/*
 * Checks that Qt's own texts come out in Italian in three places: the confirmation box, the
 * context menu of a text box and the names of keys. The translations are loaded once into the
 * application object before the first test, and the tests after it rely on that.
 */
#include "support/event_guard.h"
#include "ui/platform/prompts.h"
#include "ui/platform/qt_translations.h"

#include "box_answerer.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Qt's own texts, loaded in Italian as the program loads them.
class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadQtTranslations(*QCoreApplication::instance())); }

    // The real confirmation box, looked at while it waits and then cancelled.
    void confirmBoxIsItalian()
    {
        BoxAnswerer answerer([](const BoxAnswerer::Seen&) { return QMessageBox::Cancel; });
        const std::unique_ptr<Prompts> prompts = MakePrompts();
        // The action is empty because the box is cancelled; its title and buttons are what counts.
        prompts->Confirm(QStringLiteral("confermi?"), [] {});
        // The box comes up after Confirm has returned, so the test has to wait for it.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Boxes.size(), 1, EventGuardMs);
        QCOMPARE(answerer.Boxes[0].title, QStringLiteral("Conferma"));
        QCOMPARE(
            answerer.Boxes[0].buttons, (QStringList { QStringLiteral("Annulla"), QStringLiteral("OK") }));
    }

    void textBoxMenuIsItalian()
    {
        QLineEdit box(QStringLiteral("testo"));
        // The caller owns the menu that Qt creates here, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // Separators have no text to compare. In the others a tab parts the name from its
            // shortcut, which is cut off.
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        QCOMPARE(texts,
            (QStringList { QStringLiteral("Ann&ulla"), QStringLiteral("&Rifai"), QStringLiteral("&Taglia"),
                QStringLiteral("&Copia"), QStringLiteral("&Incolla"), QStringLiteral("Elimina"),
                QStringLiteral("Seleziona tutto") }));
    }

    void keyNamesAreItalian()
    {
        // NativeText gives the translated key names, whereas PortableText would stay English
        // whatever is loaded.
        QCOMPARE(QKeySequence(Qt::SHIFT | Qt::Key_Delete).toString(QKeySequence::NativeText),
            QStringLiteral("Shift+Canc"));
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText),
            QStringLiteral("Ctrl+Invio"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
