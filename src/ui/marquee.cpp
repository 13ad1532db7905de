/*
 * Turns the release of the left button inside the fixed 504 by 21 area into clicked(); a release
 * outside it emits nothing.
 */
#include "marquee.h"

#include <QMouseEvent>

Marquee::Marquee(DesktopServices& desktop, Prompts& prompts, QWidget* parent)
    : QWidget(parent), desktop_(desktop), prompts_(prompts)
{
    setFixedSize(504, 21);
    setCursor(Qt::PointingHandCursor);
}

void Marquee::OpenLink() {}

void Marquee::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
