#include "ui/accessibility.h"

#include "ui/dialog/group_panel.h"
#include "ui/dialog/help_page.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/dialog/rubrica2.h"
#include "ui/main_window/rubrica1.h"
#include "ui/widgets/marquee.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// Names for the controls that show no text, label or hint of their own, and descriptions where
// the name alone does not say enough. A null name leaves the name to Qt; a null control is one
// of Qt's own that this version does not make.
struct Name {
    QWidget* control;
    const char* name;
    const char* description = nullptr;
};

void Give(std::initializer_list<Name> names)
{
    for (const Name& n : names) {
        if (!n.control)
            continue;
        if (n.name)
            n.control->setAccessibleName(QString::fromUtf8(n.name));
        if (n.description)
            n.control->setAccessibleDescription(QString::fromUtf8(n.description));
    }
}

// Runs react on each event of one type that reaches watched, ahead of watched itself; react
// returns true when it has dealt with the event.
class OnEvent : public QObject {
public:
    OnEvent(QObject* watched, QEvent::Type type, std::function<bool(QEvent*)> react)
        : QObject(watched), type_(type), react_(std::move(react))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override { return event->type() == type_ && react_(event); }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> react_;
};

void ChainTabs(const std::vector<QWidget*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// A group of radio buttons is one stop of the Tab key, at its chosen entry; the arrow keys move
// the choice within the group.
void OneTabStop(const QList<QRadioButton*>& group)
{
    const auto follow = [group] {
        for (QRadioButton* b : group)
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    follow();
    for (QRadioButton* b : group)
        QObject::connect(b, &QAbstractButton::toggled, b, follow);
}

bool IsBacktab(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier));
}

// The table's context menu from the keyboard, under the current row.
void MenuKeysOpenContextMenu(TForm1& form)
{
    auto* keys = new QShortcut(form.lv);
    keys->setKeys({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    keys->setContext(Qt::WidgetShortcut);
    QObject::connect(keys, &QShortcut::activated, form.lv, [&form] {
        const QRect current = form.lv->visualRect(form.lv->currentIndex());
        const QPoint at = current.isValid() ? current.bottomLeft() : QPoint(0, 0);
        form.AdrBookPopupMenu->popup(form.lv->viewport()->mapToGlobal(at));
    });
}

// Sorting from the keyboard: Ctrl+1 to Ctrl+7, in the table, as a click on the header of the
// column shown in that place.
void NumberKeysSort(TForm1& form)
{
    QHeaderView* header = form.lv->horizontalHeader();
    for (int place = 0; place < header->count(); ++place) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + place)), form.lv);
        key->setContext(Qt::WidgetShortcut);
        QObject::connect(key, &QShortcut::activated, form.lv,
                         [&form, header, place] { form.lvColumnClick(header->logicalIndex(place)); });
    }
}

// The group selector moves between the editor and the group names panel; wherever it goes it
// takes its place in that panel's tab order.
void SelectorFollowsTabOrder(TForm2& form)
{
    const auto order = [&form] {
        QComboBox* selector = form.CB_gruppi;
        if (selector->parentWidget() == form.P_gruppi) {
            const GroupPanel& g = *form.P_gruppi;
            ChainTabs({selector, g.L_gruppi, g.BitBtn2, g.SpeedButton2});
            return;
        }
        const RecordEditor& e = *form.P_new_rec;
        std::vector<QWidget*> editor(e.MainFields.begin(), e.MainFields.end());
        editor.insert(editor.end(), e.ExtraFields.begin(), e.ExtraFields.end());
        editor.insert(editor.end(), {e.l_didascalia, e.BitBtn1, e.B_new_rec, selector});
        ChainTabs(editor);
    };
    order();
    new OnEvent(form.CB_gruppi, QEvent::ParentChange, [order](QEvent*) {
        order();
        return false;
    });
}

} // namespace

void NameControls(QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->accessibleName().isEmpty() || control->toolTip().isEmpty())
            continue;
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(control);
        if (shown && shown->text(QAccessible::Name).isEmpty())
            control->setAccessibleName(control->toolTip());
    }
}

void MakeAccessible(TForm1& form)
{
    Give({
        {form.l_Find, "Find"},
        {form.B_find, "Cerca"},
        {form.lv, "Contatti", "Ctrl+1 a Ctrl+7 ordinano per la colonna in quella posizione"},
        {form.PaintBox1, "Notizie di Quibro", "Un clic o il tasto Invio apre la pagina web di Quibro nel browser"},
        // Shown by the top tool bar when the window is too narrow for all it holds.
        {form.ToolBar2->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")), "Altri comandi"},
    });
    NameControls(&form);

    // The texts stay as they are, so these keys carry no underlined letter.
    form.findChild<QToolButton*>(QStringLiteral("ToolButton3"))->setShortcut(Qt::Key_F10);
    form.ToolButton2->setShortcut(Qt::Key_F1);
    form.TB_apre->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    form.TB_esce->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &form);
    QObject::connect(find, &QShortcut::activated, form.l_Find, [&form] {
        form.l_Find->setFocus(Qt::ShortcutFocusReason);
        form.l_Find->selectAll();
    });
    MenuKeysOpenContextMenu(form);
    NumberKeysSort(form);
    // Tab leaves the table instead of walking its cells: rows are chosen with the arrow keys.
    form.lv->setTabKeyNavigation(false);
}

void MakeAccessible(TForm2& form)
{
    const RecordEditor& editor = *form.P_new_rec;
    Give({
        {form.E_nome, "Nome rubrica"},
        {form.E_pass, "Password"},
        {form.E_pass2, "Reinserire password"},
        {form.CB_mask, nullptr, "Il tasto Tab salta la casella Password: Maiusc+Tab da qui la raggiunge"},
        // A combo box is read by its text; the label it lacks says what it is.
        {form.CB_gruppi, nullptr, "Gruppo"},
        {form.WB1, "Help"},
        {editor.l_didascalia, nullptr, "Ctrl+Invio la applica al campo aggiuntivo scelto"},
        {editor.SpeedButton1, "Applica didascalia"},
        {form.P_gruppi->BitBtn2, "Applica nuovo valore"},
        {form.P_gruppi->SpeedButton2, "Chiudi"},
    });
    // An extra field is named by its caption, which belongs to the contact and may be empty.
    for (std::size_t i = 0; i < editor.ExtraFields.size(); ++i)
        editor.ExtraFields[i]->setAccessibleDescription(QStringLiteral("Campo aggiuntivo %1").arg(i + 1));
    NameControls(&form);

    // Tab skips the password box; Shift+Tab from the next control still reaches it.
    new OnEvent(form.CB_mask, QEvent::KeyPress, [&form](QEvent* event) {
        if (!IsBacktab(*static_cast<QKeyEvent*>(event)) || !form.E_pass->isVisible() || !form.E_pass->isEnabled())
            return false;
        form.E_pass->setFocus(Qt::BacktabFocusReason);
        return true;
    });
    OneTabStop({form.RB_cest_ok, form.RadioButton2, form.RB_svuota});
    // The book list scrolls to the entry the arrow keys reach; the list itself is no stop.
    auto* books = form.RG_file->findChild<QScrollArea*>();
    books->setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, books, [books](QWidget*, QWidget* now) {
        if (now && books->widget() && books->widget()->isAncestorOf(now))
            books->ensureWidgetVisible(now);
    });

    editor.SpeedButton1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    form.P_gruppi->SpeedButton2->setFocusPolicy(Qt::TabFocus);
    SelectorFollowsTabOrder(form);
}

void OrderChooserTabs(TForm2& form)
{
    const QList<QRadioButton*> books = form.RG_file->findChildren<QRadioButton*>();
    OneTabStop(books);
    std::vector<QWidget*> order {form.B_crea, form.B_apri, form.B_elimina};
    order.insert(order.end(), books.begin(), books.end());
    order.insert(order.end(), {form.E_nome, form.E_pass, form.CB_mask, form.B_new, form.B_abort, form.E_pass2,
                               form.RB_cest_ok, form.RadioButton2, form.RB_svuota});
    ChainTabs(order);
}
