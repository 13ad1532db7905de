#include "ui/widgets/look.h"

#include <QFontMetrics>
#include <QPalette>

#include <algorithm>

namespace {

QFont SansSerif()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont WindowFont()
{
    QFont font = SansSerif();
    font.setPointSize(8);
    return font;
}

QFont BoldFont(int pixels)
{
    QFont font = SansSerif();
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QFont NarrowedToFit(QFont font, const QString& text, int width)
{
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural <= width)
        return font;
    // Each stretch tried is a font looked up, so the search starts at the stretch in proportion
    // and moves a step at a time from there to the widest stretch that fits: the glyphs' widths
    // are rounded to whole pixels, so the text does not narrow exactly in proportion.
    const auto fits = [&](int stretch) {
        font.setStretch(stretch);
        return QFontMetrics(font).horizontalAdvance(text) <= width;
    };
    int stretch = std::clamp(100 * width / natural, int(QFont::ExtraCondensed), 99);
    if (fits(stretch)) {
        while (stretch < 99 && fits(stretch + 1))
            ++stretch;
    } else {
        while (stretch > QFont::ExtraCondensed && !fits(--stretch)) { }
    }
    font.setStretch(stretch);
    return font;
}

QPalette ProgramPalette()
{
    // Light grey windows with black text, as Qt's own style draws them, and dark enough
    // selections and links for their text.
    const QColor window(239, 239, 239);
    QPalette palette(Qt::black, window, Qt::white, QColor(160, 160, 160), QColor(200, 200, 200), Qt::black,
        Qt::white, Qt::white, window);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Shadow, QColor(118, 118, 118));
    palette.setColor(QPalette::Highlight, ActiveCaptionBlue.underWhite);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 0, 200));
    palette.setColor(QPalette::LinkVisited, QColor(85, 26, 139));
    palette.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    palette.setColor(QPalette::ToolTipBase, InfoYellow);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, CounterGrey);
    // Greyer than black, yet readable.
    const QColor disabled(106, 106, 106);
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}
