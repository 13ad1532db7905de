#pragma once

#include <functional>
#include <type_traits>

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

// The same with a window's own enumeration of its command numbers.
template <typename Command>
concept CommandNumber = std::is_enum_v<Command>;

void SetTag(QObject* control, CommandNumber auto command)
{
    SetTag(control, static_cast<int>(command));
}
void RouteClick(QAbstractButton* control, CommandNumber auto command, const CommandHandler& handler)
{
    RouteClick(control, static_cast<int>(command), handler);
}
void RouteTrigger(QAction* control, CommandNumber auto command, const CommandHandler& handler)
{
    RouteTrigger(control, static_cast<int>(command), handler);
}
void RouteFocus(QWidget* control, CommandNumber auto command, const CommandHandler& handler)
{
    RouteFocus(control, static_cast<int>(command), handler);
}
