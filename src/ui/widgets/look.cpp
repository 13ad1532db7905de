#include "ui/widgets/look.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

QFont SansSerif()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont FormFont()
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
        while (stretch > QFont::ExtraCondensed && !fits(--stretch)) {
        }
    }
    font.setStretch(stretch);
    return font;
}
