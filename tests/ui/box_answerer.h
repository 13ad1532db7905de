#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the real message boxes as they come up: each is looked at and closed with the
// button that answer picks. Keeps what each box said, and the most boxes seen open at once.
class BoxAnswerer {
public:
    struct Seen {
        QString title;
        QString text;
        QStringList buttons; // sorted
        Qt::TextFormat format = Qt::AutoText;
    };
    QList<Seen> Boxes;
    int MostOpenAtOnce = 0;

    explicit BoxAnswerer(std::function<QMessageBox::StandardButton(const Seen&)> answer)
        : answer_(std::move(answer))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
        poll_.start(5);
    }

private:
    void Look()
    {
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            open += qobject_cast<QMessageBox*>(w) && w->isVisible();
        MostOpenAtOnce = std::max(MostOpenAtOnce, open);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Seen seen { box->windowTitle(), box->text(), {}, box->textFormat() };
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.buttons.sort();
        Boxes << seen;
        box->button(answer_(seen))->click();
    }

    std::function<QMessageBox::StandardButton(const Seen&)> answer_;
    QTimer poll_;
};
