/*
 * Checks the scrolling box of three text lines, partly inside the running program and partly as a
 * widget on its own. Tests that call Start drive the program's windows through W(), while the
 * others build a Marquee directly, most of them stopping its timer and calling ScrollStep so that
 * the number of steps is exact. The lines are global and outlive each test, scrambled at first and
 * plain from the first set-up on. That is why initTestCase has to look at them before anything
 * else, and why later tests find them already plain.
 */
#include "window_fixture.h"

#include "find_control.h"

#include "open_outcomes.h"
#include "ui/widgets/look.h"
#include "ui/widgets/marquee.h"
#include "ui/widgets/marquee_lines.h"

#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <filesystem>
#include <string>

using Offsets = std::array<int, 3>;
// Lets Offsets serve as a column type in the data tables below. The macro has to stand outside a
// namespace.
Q_DECLARE_METATYPE(Offsets)

namespace {

// The lines as the user reads them, Windows-1252.
const std::array<std::string, 3> PlainLines = {
    "https://example.org/ - novit\xE0 e nuove versioni",
    "Quibro rubrica: gratuita, piccola e veloce",
    "Un clic qui apre la pagina web di Quibro",
};

bool LinesReadPlain()
{
    for (std::size_t i = 0; i < PlainLines.size(); ++i) {
        if (MarqueeLines[i].Str() != PlainLines[i])
            return false;
    }
    return true;
}

// White text, smoothed at its edges, on a background whose red is 185.
bool IsText(const QColor& c)
{
    // The limit lies between the background's 185 and the 255 of white. A letter's edge blended
    // half and half, about 220, does not count as text.
    return c.red() > 230;
}

// Rows of the painted box that hold text.
std::vector<int> RowsWithText(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsText(image.pixelColor(x, y))) {
                // The break after this adds a row once however many text pixels it has, so the
                // result rises and front() is the topmost row with text.
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

} // namespace

class MarqueeTest : public QObject, public WindowTest {
    Q_OBJECT

private:
    // These two serve the marquees built directly in a test. Tests that start the program look at
    // W().prompts and W().desktop instead.
    ScriptedPrompts prompts_;
    RecordingDesktopServices desktop_;

private slots:
    // Runs before any window exists: until the dialog's first set-up the program holds the
    // lines scrambled.
    void initTestCase()
    {
        QVERIFY(!LinesReadPlain());
        // The length is compared while the text is still scrambled, so scrambling has to leave the
        // byte count of a line as it is.
        QCOMPARE(MarqueeLines[0].Length, PlainLines[0].size());
    }

    void init() { NewDirectory(); }
    void cleanup() { Stop(); }

    // The set-up runs at start, after a book is created and after one is deleted; the lines
    // must be unscrambled by the first only.
    void linesReadPlainAfterRepeatedSetUps()
    {
        WriteBook("Casa.pab", {});
        Start();
        QVERIFY(LinesReadPlain());

        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::CreateButton));
        W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::BookNameBox), QStringLiteral("Lavoro"));
        W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::PasswordBox), QString());
        W().Type(Find<LimitedEdit>(W().Dialog(), ObjectName::RepeatPasswordBox), QString());
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::OkButton));
        QVERIFY(std::filesystem::exists("Lavoro.pab"));
        QVERIFY(LinesReadPlain());

        W().ShowChooser();
        // The answer has to be in place before the button is pressed, because the deletion asks
        // for a confirmation.
        W().prompts.ConfirmAnswers = { true };
        W().Press(Find<QPushButton>(W().Dialog(), ObjectName::DeleteButton));
        // Casa and Lavoro were there, so one book is left once the deletion has gone through.
        QCOMPARE(W().Dialog().Books().size(), std::size_t { 1 });
        QVERIFY(LinesReadPlain());

        W().Dialog().RefreshChooser();
        QVERIFY(LinesReadPlain());
        QVERIFY(W().prompts.Messages.isEmpty());
    }

    // A second run of the program's windows in the same process leaves them plain too.
    void linesReadPlainInALaterRun()
    {
        // Qt Test runs the slots in the order they are declared, so in a full run the lines are
        // already plain here. A set-up that scrambled them back would show.
        Start();
        QVERIFY(LinesReadPlain());
    }

    void offsetsAfterTicks_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<Offsets>("offsets"); // lines 1, 2, 3

        QTest::newRow("at start") << 0 << Offsets { 0, -50, -25 };
        QTest::newRow("one tick") << 1 << Offsets { -1, -51, -26 };
        QTest::newRow("line 2 wraps from -60 to 40") << 10 << Offsets { -10, 40, -35 };
        QTest::newRow("25 ticks") << 25 << Offsets { -25, 25, -50 };
        QTest::newRow("line 3 wraps") << 35 << Offsets { -35, 15, 40 };
        QTest::newRow("line 1 at its last value") << 59 << Offsets { -59, -9, 16 };
        QTest::newRow("line 1 wraps at 60 ticks") << 60 << Offsets { 40, -10, 15 };
        QTest::newRow("back to the start after 10 seconds") << 100 << Offsets { 0, -50, -25 };
        QTest::newRow("and round again") << 225 << Offsets { -25, 25, -50 };
    }

    void offsetsAfterTicks()
    {
        QFETCH(int, ticks);
        QFETCH(Offsets, offsets);
        Marquee marquee(desktop_, prompts_);
        // The timer already runs once the marquee is built. Left running, it could add steps to
        // those counted below.
        Find<QTimer>(marquee, ObjectName::MarqueeTimer)->stop();
        for (int i = 0; i < ticks; ++i)
            marquee.ScrollStep();
        const auto& now = marquee.MarqueeOffsets();
        // The parentheses keep the commas of the braced list from being read as further macro
        // arguments.
        QCOMPARE((Offsets { now[0], now[1], now[2] }), offsets);
    }

    void theTimerTicksEveryTenthOfASecond()
    {
        Marquee marquee(desktop_, prompts_);
        QCOMPARE(Find<QTimer>(marquee, ObjectName::MarqueeTimer)->interval(), 100);
        QVERIFY(Find<QTimer>(marquee, ObjectName::MarqueeTimer)->isActive());
        // The test is for -3 or lower, not for -3 exactly, since further ticks may pass between
        // two looks at the offset.
        QTRY_VERIFY_WITH_TIMEOUT(marquee.MarqueeOffsets()[0] <= -3, EventGuardMs);
    }

    void looksAsSet()
    {
        Marquee marquee(desktop_, prompts_);
        QCOMPARE(marquee.size(), QSize(504, 21));
        QCOMPARE(marquee.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(marquee.font().pixelSize(), 16);
        // QFontInfo describes the font actually found on the machine, which may differ from the
        // one asked for.
        QVERIFY(QFontInfo(marquee.font()).fixedPitch());
    }

    // Text at the line's height on the caption colour, from x = 2, nothing above the line in view.
    void paintsTheLinesAtTheirOffsets_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("top"); // top of the one line in view

        // The tick counts are chosen so that one line lies within the 21 rows of the box. After 40
        // ticks the lines stand at -40, 10 and 35, and after 72 at 28, -22 and 3.
        QTest::newRow("line 1 at the top") << 0 << 0;
        QTest::newRow("line 2 coming up") << 40 << 10;
        QTest::newRow("line 3 coming up") << 72 << 3;
    }

    void paintsTheLinesAtTheirOffsets()
    {
        QFETCH(int, ticks);
        QFETCH(int, top);
        // No program is started here, so the test unscrambles the lines itself and also works when
        // it is run alone.
        UnscrambleMarqueeLines();
        Marquee marquee(desktop_, prompts_);
        Find<QTimer>(marquee, ObjectName::MarqueeTimer)->stop();
        for (int i = 0; i < ticks; ++i)
            marquee.ScrollStep();
        const QImage image = marquee.grab().toImage();
        const std::vector<int> rows = RowsWithText(image);
        QVERIFY(!rows.empty());
        QVERIFY2(rows.front() >= top, qPrintable(QString::number(rows.front())));
        // Letters begin a little below the top of their line, so the first row with text may lie
        // up to 8 pixels under it.
        QVERIFY(rows.front() <= top + 8);
        QCOMPARE(image.pixelColor(0, top), ActiveCaptionBlue.underWhite);
        QCOMPARE(image.pixelColor(503, 20), ActiveCaptionBlue.underWhite);
        for (int y = 0; y < image.height(); ++y)
            QVERIFY(!IsText(image.pixelColor(0, y)) && !IsText(image.pixelColor(1, y)));
    }

    void clickOpensTheAddressAtTheStartOfLine1_data() { AddOpenOutcomeRows(); }

    void clickOpensTheAddressAtTheStartOfLine1()
    {
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        Start();
        W().Dialog().hide();
        W().desktop.result = opens;
        QTest::mouseClick(
            Find<Marquee>(W().Main(), ObjectName::Marquee), Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(W().desktop.openedUrls, QStringList { "https://example.org/" });
        QCOMPARE(W().prompts.Messages, messages);
    }

    void aPressDraggedOutsideIsNoClick()
    {
        Start();
        Marquee* box = Find<Marquee>(W().Main(), ObjectName::Marquee);
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
        // The box is 21 pixels high, so a release at y = 40 falls below it.
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(10, 40));
        QVERIFY(W().desktop.openedUrls.isEmpty());
    }
};

QTEST_MAIN(MarqueeTest)
#include "marquee_test.moc"
