#pragma once

#include <QEvent>
#include <QList>
#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QRadioButton;
class QWidget;

// Runs react on each event of one type that reaches watched, ahead of watched itself; react
// returns true when it has dealt with the event.
class OnEvent : public QObject {
public:
    OnEvent(QObject* watched, QEvent::Type type, std::function<bool(QEvent*)> react);
    bool eventFilter(QObject*, QEvent* event) override;

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> react_;
};

// The Tab key goes through order, in order.
void ChainTabs(const std::vector<QWidget*>& order);

// A group of radio buttons is one stop of the Tab key, at its chosen entry; the arrow keys move
// the choice within the group.
void OneTabStop(const QList<QRadioButton*>& group);

bool IsBacktab(const QKeyEvent& key);
