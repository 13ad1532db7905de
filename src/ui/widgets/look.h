#pragma once

#include <QColor>
#include <QFont>

// The system colours the windows are drawn in.
inline const QColor clGradientActiveCaption(185, 209, 234);
inline const QColor clGradientInactiveCaption(215, 228, 242);
inline const QColor clInfoBk(255, 255, 225);
inline const QColor clSkyBlue(166, 202, 240);

// "MS Sans Serif" 8 point, or the nearest font the desktop has.
QFont FormFont();
// The same family, bold, pixels high.
QFont BoldFont(int pixels);
// font, narrowed just enough that text is at most width pixels wide: the fallback fonts of a
// desktop without "MS Sans Serif" are wider than it.
QFont NarrowedToFit(QFont font, const QString& text, int width);
