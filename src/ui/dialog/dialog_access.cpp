// What a screen reader and a keyboard user need of the dialog window.
#include "ui/dialog/dialog_window.h"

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
    const RecordEditor& editor = *recordEditor;
    GiveAccessibleNames({
        { bookNameBox, "Nome rubrica" },
        { passwordBox, "Password" },
        { repeatPasswordBox, "Reinserire password" },
        { maskPasswordBox, nullptr,
            "Il tasto Tab salta la casella Password: Maiusc+Tab da qui la raggiunge" },
        // A combo box is read by its text; the label it lacks says what it is.
        { groupSelector, nullptr, "Gruppo" },
        { helpPage, "Help" },
        { editor.captionBox, nullptr, "Ctrl+Invio la applica al campo aggiuntivo scelto" },
        { editor.applyCaptionButton, "Applica didascalia" },
        { groupPanel->applyGroupNameButton, "Applica nuovo valore" },
        { groupPanel->closeGroupNamesButton, "Chiudi" },
    });
    // An extra field is named by its caption, which belongs to the contact and may be empty.
    for (std::size_t i = 0; i < editor.ExtraFields.size(); ++i) {
        const QString field = QStringLiteral("Campo aggiuntivo %1").arg(i + 1);
        editor.ExtraFields[i]->setAccessibleDescription(field);
        editor.ExtraFields[i]->NameWhenUncaptioned(field);
    }
    NameControls(this);

    // The title stays "Dialog"; the name says what the window shows.
    const auto nameByPanel = [this] {
        const QWidget* shown = panels->currentWidget();
        setAccessibleName(shown == helpPage ? QStringLiteral("Guida")
                : shown == groupPanel       ? QStringLiteral("Nomi dei gruppi")
                : shown == recordEditor     ? QStringLiteral("Contatto")
                                            : QStringLiteral("Rubriche"));
    };
    nameByPanel();
    connect(panels, &QStackedWidget::currentChanged, this, nameByPanel);
}

void DialogWindow::SetKeys()
{
    // Tab skips the password box; Shift+Tab from the next control still reaches it.
    new OnEvent(maskPasswordBox, QEvent::KeyPress, [this](QEvent* event) {
        if (!IsBacktab(*static_cast<QKeyEvent*>(event)) || !passwordBox->isVisible()
            || !passwordBox->isEnabled())
            return false;
        passwordBox->setFocus(Qt::BacktabFocusReason);
        return true;
    });
    OneTabStop({ showTrashButton, hideTrashButton, emptyTrashButton });
    // The book list scrolls to the entry the arrow keys reach; the list itself is no stop.
    auto* books = bookList->findChild<QScrollArea*>();
    books->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, books, [books](QWidget*, QWidget* now) {
        if (now && books->widget() && books->widget()->isAncestorOf(now))
            books->ensureWidgetVisible(now);
    });

    recordEditor->applyCaptionButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    groupPanel->closeGroupNamesButton->setFocusPolicy(Qt::TabFocus);
    // The group selector moves between the editor and the group names panel; wherever it goes it
    // takes its place in that panel's tab order.
    OrderSelectorTabs();
    new OnEvent(groupSelector, QEvent::ParentChange, [this](QEvent*) {
        OrderSelectorTabs();
        return false;
    });
}

void DialogWindow::OrderSelectorTabs()
{
    if (groupSelector->parentWidget() == groupPanel) {
        const GroupPanel& g = *groupPanel;
        ChainTabs({ groupSelector, g.groupNameBox, g.applyGroupNameButton, g.closeGroupNamesButton });
        return;
    }
    const RecordEditor& e = *recordEditor;
    std::vector<QWidget*> editor(e.MainFields.begin(), e.MainFields.end());
    editor.insert(editor.end(), e.ExtraFields.begin(), e.ExtraFields.end());
    editor.insert(editor.end(), { e.captionBox, e.cancelButton, e.saveButton, groupSelector });
    ChainTabs(editor);
}

void DialogWindow::OrderChooserTabs()
{
    // The password panel is built with the other panels, which order the tabs then.
    if (!passwordPanel)
        return;
    const QList<QRadioButton*> books = bookList->findChildren<QRadioButton*>();
    OneTabStop(books);
    std::vector<QWidget*> order { createButton, openButton, deleteButton };
    order.insert(order.end(), books.begin(), books.end());
    order.insert(order.end(),
        { bookNameBox, passwordBox, maskPasswordBox, okButton, abortButton, repeatPasswordBox,
            showTrashButton, hideTrashButton, emptyTrashButton });
    ChainTabs(order);
}
