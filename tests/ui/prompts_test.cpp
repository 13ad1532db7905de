// The real message and confirmation boxes: they show once the command that asked for them has
// returned, one at a time and in order, and a confirmation acts on OK alone.
#include "support/event_guard.h"
#include "ui/platform/prompts.h"

#include "box_answerer.h"

#include <QPointer>
#include <QTest>

class PromptsTest : public QObject {
    Q_OBJECT

    // Runs act once on the first message box that shows, from inside its own event loop.
    QTimer poll_;
    void WhenABoxShows(std::function<void(QMessageBox*)> act)
    {
        poll_.disconnect();
        QObject::connect(&poll_, &QTimer::timeout, [this, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll_.stop();
            act(box);
        });
        poll_.start(5);
    }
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

    // A choice among buttons answers with the one pressed; Escape picks the last. Its text, which
    // names a folder, is never markup.
    void aChoiceAnswersWithTheButtonPressed_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("escape") << -1 << 2;
    }
    void aChoiceAnswersWithTheButtonPressed()
    {
        QFETCH(int, pressed);
        QFETCH(int, expected);
        const std::unique_ptr<Prompts> prompts = MakePrompts();
        int chosen = -2;
        prompts->Choose(
            QStringLiteral("<h1>Grande"), { "&Uno", "&Due", "&Annulla" }, [&](int c) { chosen = c; });
        Qt::TextFormat format = Qt::AutoText;
        QString text;
        WhenABoxShows([&](QMessageBox* box) {
            format = box->textFormat();
            text = box->text();
            if (pressed < 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->buttons()[pressed]->click();
        });
        QTRY_COMPARE_WITH_TIMEOUT(chosen, expected, EventGuardMs);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(text, QStringLiteral("<h1>Grande"));
    }

    // A box asked for over a window that deletes itself on closing goes over a window that stays:
    // that window going while the box is open does not take the box with it.
    void aBoxOutlivesAWindowThatDeletesItself()
    {
        QWidget stays;
        stays.show();
        QPointer<QDialog> goes = new QDialog(&stays);
        goes->setAttribute(Qt::WA_DeleteOnClose);
        goes->show();
        goes->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(goes.data()));
        const std::unique_ptr<Prompts> prompts = MakePrompts();
        int chosen = -2;
        prompts->Choose(QStringLiteral("Cartella"), { "&Scegli", "&Annulla" }, [&](int c) { chosen = c; });
        QWidget* parent = nullptr;
        bool outlived = false;
        WhenABoxShows([&](QMessageBox* shown) {
            parent = shown->parentWidget();
            const QPointer<QMessageBox> box = shown;
            delete goes.data();
            outlived = !box.isNull();
            if (outlived)
                box->buttons()[0]->click();
        });
        QTRY_VERIFY_WITH_TIMEOUT(chosen != -2, EventGuardMs);
        QCOMPARE(parent, &stays);
        QVERIFY(outlived);
        QCOMPARE(chosen, 0);
    }
};

QTEST_MAIN(PromptsTest)
#include "prompts_test.moc"
