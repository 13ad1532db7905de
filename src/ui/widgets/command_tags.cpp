/*
 * Keeps a command number on a control as a dynamic property and passes the control itself to a
 * handler when it is clicked, triggered or focused. Clicks and triggers come through signals,
 * focus through an event filter.
 */
#include "ui/widgets/command_tags.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char TagProperty[] = "Tag";

// A filter is used because QWidget has no signal for gaining the focus. The control is its parent
// and deletes it.
class FocusRoute : public QObject {
public:
    FocusRoute(QWidget* control, CommandHandler handler)
        : QObject(control)
        , handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            handler_(watched);
        // Watches only: the control still receives its focus event.
        return false;
    }

private:
    CommandHandler handler_;
};

} // namespace

void SetTag(QObject* control, int tag)
{
    control->setProperty(TagProperty, tag);
}

int Tag(const QObject* control)
{
    const QVariant tag = control ? control->property(TagProperty) : QVariant();
    // Tag 0 is a valid number; a null control gives -1, as an untagged one does.
    return tag.isValid() ? tag.toInt() : -1;
}

void RouteClick(QAbstractButton* control, int tag, const CommandHandler& handler)
{
    SetTag(control, tag);
    // The lambda holds its own copy of handler, so the caller's may go away.
    QObject::connect(control, &QAbstractButton::clicked, control, [control, handler] { handler(control); });
}

void RouteTrigger(QAction* control, int tag, const CommandHandler& handler)
{
    SetTag(control, tag);
    QObject::connect(control, &QAction::triggered, control, [control, handler] { handler(control); });
}

void RouteFocus(QWidget* control, int tag, const CommandHandler& handler)
{
    SetTag(control, tag);
    new FocusRoute(control, handler);
}
