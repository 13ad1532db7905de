// What a screen reader and a keyboard user need of the main window.
#include "ui/main_window/main_window.h"

#include "ui/dialog/dialog_window.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/marquee.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

void MainWindow::NameForScreenReaders()
{
    GiveAccessibleNames({
        { l_Find, "Find" },
        { B_find, "Cerca" },
        { lv, "Contatti", "Ctrl+1 a Ctrl+7 ordinano per la colonna in quella posizione" },
        { PaintBox1, "Notizie di Quibro",
            "Un clic o il tasto Invio apre la pagina web di Quibro nel browser" },
        // Shown by the top tool bar when the window is too narrow for all it holds.
        { ToolBar2->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")), "Altri comandi" },
    });
    NameControls(this);
}

void MainWindow::AttachDialog(DialogWindow* form2)
{
    Form2 = form2;
    // After a book is opened or created, the keyboard is in its table.
    connect(form2, &DialogWindow::bookShown, this, [this] {
        ForgetOrder(sort_);
        activateWindow();
        lv->setFocus(Qt::OtherFocusReason);
    });
    connect(form2, &DialogWindow::bookReopened, this, [this] { RestoreOrder(sort_, table_); });
    // The program ends from the dialog window too.
    auto* quit = new QShortcut(TB_esce->shortcut(), form2);
    connect(quit, &QShortcut::activated, this, [this] { vari2(TB_esce); });
}

void MainWindow::SetKeys()
{
    // The texts stay as they are, so these keys carry no underlined letter.
    toolsButton->setShortcut(Qt::Key_F10);
    helpButton->setShortcut(Qt::Key_F1);
    TB_apre->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    TB_esce->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, l_Find, [this] {
        l_Find->setFocus(Qt::ShortcutFocusReason);
        l_Find->selectAll();
    });

    // The table's context menu from the keyboard, under the current row.
    auto* menuKeys = new QShortcut(lv);
    menuKeys->setKeys({ QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10) });
    menuKeys->setContext(Qt::WidgetShortcut);
    connect(menuKeys, &QShortcut::activated, lv, [this] {
        const QRect current = lv->visualRect(lv->currentIndex());
        const QPoint at = current.isValid() ? current.bottomLeft() : QPoint(0, 0);
        AdrBookPopupMenu->popup(lv->viewport()->mapToGlobal(at));
    });

    // Sorting from the keyboard: Ctrl+1 to Ctrl+7, in the table, as a click on the header of the
    // column shown in that place.
    QHeaderView* header = lv->horizontalHeader();
    for (int place = 0; place < header->count(); ++place) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + place)), lv);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, lv,
            [this, header, place] { lvColumnClick(header->logicalIndex(place)); });
    }
    // Tab leaves the table instead of walking its cells: rows are chosen with the arrow keys.
    lv->setTabKeyNavigation(false);
}
