/*
 * Binds both Enter keys to a button through a shortcut that works across its window.
 */
#include "ui/widgets/default_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QShortcut>

void MakeDefaultButton(QAbstractButton* button)
{
    auto* enter = new QShortcut(button);
    enter->setKeys({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    enter->setContext(Qt::WindowShortcut);
    QObject::connect(enter, &QShortcut::activated, button, [button] {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        // The focus widget is the application's, so a push button focused in another window must
        // not be the one clicked.
        if (focused && focused->window() == button->window())
            focused->click();
        else
            button->click();
    });
}
