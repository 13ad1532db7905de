#pragma once

#include <functional>

class QAbstractButton;
class QAction;
class QObject;
class QWidget;

// Each control carries its command number (its Tag); a window's shared handler reads it from
// the control that raised the event and switches on it.
using CommandHandler = std::function<void(QObject* sender)>;

void SetTag(QObject* control, int tag);
// The command number of control; -1 when it has none.
int Tag(const QObject* control);

// Tags control and sends its clicks, triggers or arrivals of the keyboard focus to handler.
void RouteClick(QAbstractButton* control, int tag, const CommandHandler& handler);
void RouteTrigger(QAction* control, int tag, const CommandHandler& handler);
void RouteFocus(QWidget* control, int tag, const CommandHandler& handler);
