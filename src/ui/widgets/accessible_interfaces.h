#pragma once

#include <QAccessible>
#include <QToolButton>

class QWidget;

// What Qt's own accessible interfaces do not tell a screen reader, told by ours: installed once,
// before the first window is made, since Qt keeps the interface it first made for a control.
void InstallAccessibleInterfaces();

// window is read as role (a frame for the main window, a dialog), named by its title unless
// it is given an accessible name.
void SetWindowRole(QWidget* window, QAccessible::Role role);

// A tool button whose menu opens at once on a click, and on a screen reader's press (its
// default action), which returns at once while the menu is open.
class InstantMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit InstantMenuButton(QWidget* parent = nullptr);
};
