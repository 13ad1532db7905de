/*
 * Scrolls three lines of text upwards through a small fixed box and reports presses by mouse or
 * keyboard as clicked. The timer drives ScrollStep(), which moves offsets_ and schedules a
 * repaint; paintEvent() then draws the lines at those offsets. Lines() gives the same text
 * standing still, for readers that cannot follow the movement.
 */
#include "ui/widgets/marquee.h"

#include "ui/platform/open_web_address.h"
#include "ui/widgets/look.h"
#include "ui/widgets/marquee_lines.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/screen_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// The address is the first 20 characters of the first line, so that line's text and this length
// must change together.
constexpr std::size_t AddressLength = 20;
constexpr int TopOfLoop = 40;
constexpr int PastTheTop = -60;
constexpr int BlankBelow = 17;
constexpr char Blank[] = "                ";

} // namespace

Marquee::Marquee(DesktopServices& desktop, Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , desktop_(desktop)
    , prompts_(prompts)
{
    setFixedSize(504, 21);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab, so that the link opens from the keyboard too; a click leaves the focus.
    setFocusPolicy(Qt::TabFocus);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(16);
    setFont(courier);

    timer_ = new QTimer(this);
    timer_->setObjectName(QString::fromLatin1(ObjectName::MarqueeTimer));
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &Marquee::ScrollStep);
    timer_->start();
}

void Marquee::OpenLink()
{
    OpenWebAddress(desktop_, prompts_, ScreenText(MarqueeLines[0].View().substr(0, AddressLength)));
}

void Marquee::ScrollStep()
{
    for (std::int8_t& offset : offsets_) {
        --offset;
        // Offsets run from 40 down to -59: the step to -60 goes straight back to 40. That makes
        // 100 steps of one pixel, about ten seconds a loop at the timer's 100 ms, and since all
        // lines share the cycle they keep their distances.
        if (offset <= PastTheTop)
            offset = TopOfLoop;
    }
    update();
}

void Marquee::PaintLines(QPainter& canvas)
{
    // Opaque text that is never cleared away: the blanks below lines 1 and 2 wipe what a line
    // left behind as it moved up. Qt repaints the whole box, so the background goes down first.
    canvas.fillRect(rect(), ActiveCaptionBlue.underWhite);
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.setBackground(ActiveCaptionBlue.underWhite);
    canvas.setPen(Qt::white);
    canvas.setFont(font());
    // drawText() places the baseline, so the ascent is added to make each offset the top edge of
    // its line.
    const int ascent = canvas.fontMetrics().ascent();
    const auto text = [&](int top, const QString& s) { canvas.drawText(2, top + ascent, s); };
    const QString blank = QString::fromLatin1(Blank);
    text(offsets_[0], ScreenText(MarqueeLines[0].View()));
    text(offsets_[0] + BlankBelow, blank);
    text(offsets_[1], ScreenText(MarqueeLines[1].View()));
    text(offsets_[1] + BlankBelow, blank);
    text(offsets_[2], ScreenText(MarqueeLines[2].View()));
}

QString Marquee::Lines() const
{
    QStringList lines;
    for (const auto& line : MarqueeLines)
        lines << ScreenText(line.View()).trimmed();
    return lines.join(QLatin1Char('\n'));
}

void Marquee::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    PaintLines(canvas);
    if (hasFocus()) {
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // In opaque mode the gaps of the dotted pen would be filled with the background colour.
        canvas.setBackgroundMode(Qt::TransparentMode);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so 504 by
        // 21 is drawn as 503 by 20 to stay inside the box.
        canvas.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Marquee::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        emit clicked();
    else
        QWidget::keyPressEvent(event);
}

void Marquee::mouseReleaseEvent(QMouseEvent* event)
{
    // A button released outside the box does not count, so a press can be abandoned by dragging
    // away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
