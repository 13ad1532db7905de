/*
 * Keyboard helpers: an event filter that runs a callback, and functions that arrange or recognise
 * Tab movement.
 */
#include "ui/widgets/keyboard.h"

#include <QKeyEvent>
#include <QRadioButton>

OnEvent::OnEvent(QObject* watched, QEvent::Type type, std::function<bool(QEvent*)> react)
    : QObject(watched)
    , type_(type)
    , react_(std::move(react))
{
    watched->installEventFilter(this);
}

bool OnEvent::eventFilter(QObject*, QEvent* event)
{
    // Events of other types never reach react_; a true result keeps the event from watched.
    return event->type() == type_ && react_(event);
}

void ChainTabs(const std::vector<QWidget*>& order)
{
    // Links neighbours in pairs, so an empty or one-entry list changes nothing.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void OneTabStop(const QList<QRadioButton*>& group)
{
    const auto follow = [group] {
        for (QRadioButton* b : group)
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // Sets the starting state; later, each toggle recomputes the whole group.
    follow();
    for (QRadioButton* b : group)
        QObject::connect(b, &QAbstractButton::toggled, b, follow);
}

bool IsBacktab(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Backtab
        || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier));
}
