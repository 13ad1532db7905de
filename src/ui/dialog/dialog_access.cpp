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
    const RecordEditor& editor = *P_new_rec;
    GiveAccessibleNames({
        { E_nome, "Nome rubrica" },
        { E_pass, "Password" },
        { E_pass2, "Reinserire password" },
        { CB_mask, nullptr, "Il tasto Tab salta la casella Password: Maiusc+Tab da qui la raggiunge" },
        // A combo box is read by its text; the label it lacks says what it is.
        { CB_gruppi, nullptr, "Gruppo" },
        { WB1, "Help" },
        { editor.l_didascalia, nullptr, "Ctrl+Invio la applica al campo aggiuntivo scelto" },
        { editor.applyCaptionButton, "Applica didascalia" },
        { P_gruppi->applyGroupNameButton, "Applica nuovo valore" },
        { P_gruppi->closeGroupNamesButton, "Chiudi" },
    });
    // An extra field is named by its caption, which belongs to the contact and may be empty.
    for (std::size_t i = 0; i < editor.ExtraFields.size(); ++i) {
        const QString field = QStringLiteral("Campo aggiuntivo %1").arg(i + 1);
        editor.ExtraFields[i]->setAccessibleDescription(field);
        editor.ExtraFields[i]->NameWhenUncaptioned(field);
    }
    NameControls(this);

    // The title stays "Form2"; the name says what the window shows.
    const auto nameByPanel = [this] {
        const QWidget* shown = Panels->currentWidget();
        setAccessibleName(shown == WB1 ? QStringLiteral("Guida")
                : shown == P_gruppi    ? QStringLiteral("Nomi dei gruppi")
                : shown == P_new_rec   ? QStringLiteral("Contatto")
                                       : QStringLiteral("Rubriche"));
    };
    nameByPanel();
    connect(Panels, &QStackedWidget::currentChanged, this, nameByPanel);
    connect(Panels, &QStackedWidget::currentChanged, this, [this] {
        if (Panels->currentWidget() == duplicatePanel)
            setAccessibleName(QStringLiteral("Doppioni"));
    });
}

void DialogWindow::SetKeys()
{
    // Tab skips the password box; Shift+Tab from the next control still reaches it.
    new OnEvent(CB_mask, QEvent::KeyPress, [this](QEvent* event) {
        if (!IsBacktab(*static_cast<QKeyEvent*>(event)) || !E_pass->isVisible() || !E_pass->isEnabled())
            return false;
        E_pass->setFocus(Qt::BacktabFocusReason);
        return true;
    });
    OneTabStop({ RB_cest_ok, hideTrashButton, RB_svuota });
    // The book list scrolls to the entry the arrow keys reach; the list itself is no stop.
    auto* books = RG_file->findChild<QScrollArea*>();
    books->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, books, [books](QWidget*, QWidget* now) {
        if (now && books->widget() && books->widget()->isAncestorOf(now))
            books->ensureWidgetVisible(now);
    });

    P_new_rec->applyCaptionButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    P_gruppi->closeGroupNamesButton->setFocusPolicy(Qt::TabFocus);
    // The group selector moves between the editor and the group names panel; wherever it goes it
    // takes its place in that panel's tab order.
    OrderSelectorTabs();
    new OnEvent(CB_gruppi, QEvent::ParentChange, [this](QEvent*) {
        OrderSelectorTabs();
        return false;
    });
}

void DialogWindow::OrderSelectorTabs()
{
    if (CB_gruppi->parentWidget() == P_gruppi) {
        const GroupPanel& g = *P_gruppi;
        ChainTabs({ CB_gruppi, g.L_gruppi, g.applyGroupNameButton, g.closeGroupNamesButton });
        return;
    }
    const RecordEditor& e = *P_new_rec;
    std::vector<QWidget*> editor(e.MainFields.begin(), e.MainFields.end());
    editor.insert(editor.end(), e.ExtraFields.begin(), e.ExtraFields.end());
    editor.insert(editor.end(), { e.l_didascalia, e.cancelButton, e.saveButton, CB_gruppi });
    ChainTabs(editor);
}

void DialogWindow::OrderChooserTabs()
{
    // The password panel is built with the other panels, which order the tabs then.
    if (!P_pass)
        return;
    const QList<QRadioButton*> books = RG_file->findChildren<QRadioButton*>();
    OneTabStop(books);
    std::vector<QWidget*> order { B_crea, B_apri, B_elimina };
    order.insert(order.end(), books.begin(), books.end());
    order.insert(order.end(),
        { E_nome, E_pass, CB_mask, okButton, B_abort, E_pass2, RB_cest_ok, hideTrashButton, RB_svuota });
    ChainTabs(order);
}
