#include "ui/widgets/look.h"

#include <QFontMetrics>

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
    // Step by step: the glyphs' widths are rounded to whole pixels, so the text does not narrow
    // in proportion.
    for (int stretch = 100; stretch > QFont::ExtraCondensed && QFontMetrics(font).horizontalAdvance(text) > width;)
        font.setStretch(--stretch);
    return font;
}
