#pragma once

#include <QColor>
#include <QFont>

class QPalette;

// The two caption blues carry black text in some places and white text in others. One blue
// would serve both only at about 4.6:1 either way, with no room to spare, so each comes in a
// lighter shade under black text and a darker shade of the same blue under white text; every
// text then stands at 4.5:1 or more against its background.
struct CaptionBlue {
    QColor underBlack;
    QColor underWhite;
};

// The system colours the windows are drawn in.
inline const CaptionBlue ActiveCaptionBlue { QColor(185, 209, 234), QColor(43, 106, 171) };
inline const CaptionBlue InactiveCaptionBlue { QColor(215, 228, 242), QColor(50, 100, 154) };
inline const QColor InfoYellow(255, 255, 225);
inline const QColor SkyBlue(166, 202, 240);
// Plain red and grey are too light for white text and too light on a light panel.
inline const QColor MainFieldRed(204, 0, 0);
inline const QColor CounterGrey(89, 89, 89);
// The table's selected rows, darker still, under white text.
inline const QColor SelectionBlue(25, 50, 77);

// Every colour the program draws, whatever the desktop's palette: the windows' own colours are
// set over it, so its text colours must be the program's too.
QPalette ProgramPalette();

// "MS Sans Serif" 8 point, or the nearest font the desktop has.
QFont WindowFont();
// The same family, bold, pixels high.
QFont BoldFont(int pixels);
// font, narrowed just enough that text is at most width pixels wide: the fallback fonts of a
// desktop without "MS Sans Serif" are wider than it.
QFont NarrowedToFit(QFont font, const QString& text, int width);
