/*
 * Makes the fonts from one family, with a sans-serif hint for systems without it; form text is
 * sized in points, bold text in pixels.
 */
#include "look.h"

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
