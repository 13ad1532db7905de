// What a screen reader and a keyboard user need of the dialog window.
#include "ui/dialog/dialog_window.h"

#include "ui/dialog/duplicate_panel.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/help_page.h"
#include "ui/dialog/record_editor.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

void DialogWindow::NameForScreenReaders()
{
    GiveAccessibleNames({
        { bookNameBox_, "Nome rubrica" },
        { passwordBox_, "Password" },
        { repeatPasswordBox_, "Reinserire password" },
        { maskPasswordBox_, nullptr,
            "Il tasto Tab salta la casella Password: Maiusc+Tab da qui la raggiunge" },
        // A combo box is read by its text; the label it lacks says what it is.
        { groupSelector_, nullptr, "Gruppo" },
        { helpPage_, "Help" },
    });
    recordEditor_->NameForScreenReaders();
    groupPanel_->NameForScreenReaders();
    NameControls(this);

    // The title stays "Form2"; the name says what the window shows.
    const auto nameByPanel = [this] {
        const QWidget* shown = panels_->currentWidget();
        setAccessibleName(shown == helpPage_ ? QStringLiteral("Guida")
                : shown == groupPanel_       ? QStringLiteral("Nomi dei gruppi")
                : shown == recordEditor_     ? QStringLiteral("Contatto")
                : shown == duplicatePanel_   ? QStringLiteral("Doppioni")
                                             : QStringLiteral("Rubriche"));
    };
    nameByPanel();
    connect(panels_, &QStackedWidget::currentChanged, this, nameByPanel);
}

void DialogWindow::SetKeys()
{
    // Tab skips the password box; Shift+Tab from the next control still reaches it.
    new OnEvent(maskPasswordBox_, QEvent::KeyPress, [this](QEvent* event) {
        if (!IsBacktab(*static_cast<QKeyEvent*>(event)) || !passwordBox_->isVisible()
            || !passwordBox_->isEnabled())
            return false;
        passwordBox_->setFocus(Qt::BacktabFocusReason);
        return true;
    });
    OneTabStop({ showTrashButton_, hideTrashButton_, emptyTrashButton_ });
    // The book list scrolls to the entry the arrow keys reach; the list itself is no stop.
    auto* books = bookList_->findChild<QScrollArea*>();
    books->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, books, [books](QWidget*, QWidget* now) {
        if (now && books->widget() && books->widget()->isAncestorOf(now))
            books->ensureWidgetVisible(now);
    });

    recordEditor_->SetKeys();
    groupPanel_->SetKeys();
    // The group selector moves between the editor and the group names panel; wherever it goes it
    // takes its place in that panel's tab order.
    OrderSelectorTabs();
    new OnEvent(groupSelector_, QEvent::ParentChange, [this](QEvent*) {
        OrderSelectorTabs();
        return false;
    });
}

void DialogWindow::OrderSelectorTabs()
{
    std::vector<QWidget*> order;
    if (groupSelector_->parentWidget() == groupPanel_) {
        order = groupPanel_->TabOrder();
        order.insert(order.begin(), groupSelector_);
    } else {
        order = recordEditor_->TabOrder();
        order.push_back(groupSelector_);
    }
    ChainTabs(order);
}

void DialogWindow::OrderChooserTabs()
{
    // The password panel is built with the other panels, which order the tabs then.
    if (!passwordPanel_)
        return;
    const QList<QRadioButton*> books = bookList_->findChildren<QRadioButton*>();
    OneTabStop(books);
    std::vector<QWidget*> order { createButton_, openButton_, deleteButton_ };
    order.insert(order.end(), books.begin(), books.end());
    order.insert(order.end(),
        { bookNameBox_, passwordBox_, maskPasswordBox_, okButton_, abortButton_, repeatPasswordBox_,
            showTrashButton_, hideTrashButton_, emptyTrashButton_ });
    ChainTabs(order);
}
