// The real message and confirmation boxes: they show once the command that asked for them has
// returned, one at a time and in order, and a confirmation acts on OK alone.
#include "support/event_guard.h"
#include "ui/platform/prompts.h"

#include "box_answerer.h"

#include <QTest>

class PromptsTest : public QObject {
    Q_OBJECT
private slots:
    void boxesShowAfterTheCommandOneAtATime()
    {
        BoxAnswerer answerer([](const BoxAnswerer::Seen&) { return QMessageBox::Ok; });
        const std::unique_ptr<Prompts> prompts = MakePrompts();
        prompts->Message(QStringLiteral("uno"));
        prompts->Message(QStringLiteral("due"));
        int confirmed = 0;
        prompts->Confirm(QStringLiteral("confermi?"), [&] { ++confirmed; });
        prompts->Message(QStringLiteral("tre"));
        QVERIFY2(!QApplication::activeModalWidget(), "no box while the command runs");
        QCOMPARE(confirmed, 0);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Boxes.size(), 4, EventGuardMs);
        QStringList texts;
        for (const BoxAnswerer::Seen& box : answerer.Boxes)
            texts << box.text;
        QCOMPARE(texts, (QStringList { "uno", "due", "confermi?", "tre" }));
        // Messages name contacts and files, whose text is never markup.
        for (const BoxAnswerer::Seen& box : answerer.Boxes)
            QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(answerer.MostOpenAtOnce, 1);
        QCOMPARE(confirmed, 1);
    }

    // A box asked for while one is showing waits for it.
    void aBoxFromABoxsAnswerWaitsItsTurn()
    {
        BoxAnswerer answerer([](const BoxAnswerer::Seen&) { return QMessageBox::Ok; });
        const std::unique_ptr<Prompts> prompts = MakePrompts();
        prompts->Confirm(QStringLiteral("confermi?"), [&] { prompts->Message(QStringLiteral("fatto")); });
        prompts->Message(QStringLiteral("dopo"));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Boxes.size(), 3, EventGuardMs);
        QCOMPARE(answerer.Boxes[1].text, QStringLiteral("dopo"));
        QCOMPARE(answerer.Boxes[2].text, QStringLiteral("fatto"));
        QCOMPARE(answerer.MostOpenAtOnce, 1);
    }

    void cancelDoesNothing()
    {
        BoxAnswerer answerer([](const BoxAnswerer::Seen& box) {
            return box.text == QStringLiteral("dopo") ? QMessageBox::Ok : QMessageBox::Cancel;
        });
        const std::unique_ptr<Prompts> prompts = MakePrompts();
        bool confirmed = false;
        prompts->Confirm(QStringLiteral("confermi?"), [&] { confirmed = true; });
        // Boxes come one after the other: once the next one shows, the answer was acted on.
        prompts->Message(QStringLiteral("dopo"));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Boxes.size(), 2, EventGuardMs);
        QVERIFY(!confirmed);
    }

    // Prompts that go before their boxes have come up leave nothing behind.
    void boxesOfPromptsThatAreGoneNeverShow()
    {
        BoxAnswerer answerer([](const BoxAnswerer::Seen&) { return QMessageBox::Ok; });
        MakePrompts()->Message(QStringLiteral("mai"));
        // A box asked for later shows after the one asked for first would have.
        const std::unique_ptr<Prompts> later = MakePrompts();
        later->Message(QStringLiteral("dopo"));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.Boxes.size(), 1, EventGuardMs);
        QCOMPARE(answerer.Boxes[0].text, QStringLiteral("dopo"));
    }
};

QTEST_MAIN(PromptsTest)
#include "prompts_test.moc"
