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
        { findBox_, "Find" },
        { findButton_, "Cerca" },
        { contactView_, "Contatti", "Ctrl+1 a Ctrl+7 ordinano per la colonna in quella posizione" },
        { marquee_, "Notizie di Quibro",
            "Un clic o il tasto Invio apre la pagina web di Quibro nel browser" },
        // Shown by the top tool bar when the window is too narrow for all it holds.
        { topBar_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")), "Altri comandi" },
    });
    NameControls(this);
}

void MainWindow::AttachDialog(DialogWindow* dialog)
{
    dialog_ = dialog;
    // After a book is opened or created, the keyboard is in its table.
    connect(dialog, &DialogWindow::bookShown, this, [this] {
        ForgetOrder(sort_);
        activateWindow();
        contactView_->setFocus(Qt::OtherFocusReason);
    });
    connect(dialog, &DialogWindow::bookReopened, this, [this] { RestoreOrder(sort_, table_); });
    // The program ends from the dialog window too.
    auto* quit = new QShortcut(quitButton_->shortcut(), dialog);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
}

void MainWindow::SetKeys()
{
    // The texts stay as they are, so these keys carry no underlined letter.
    toolsButton_->setShortcut(Qt::Key_F10);
    helpButton_->setShortcut(Qt::Key_F1);
    chooserButton_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    quitButton_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, findBox_, [this] {
        findBox_->setFocus(Qt::ShortcutFocusReason);
        findBox_->selectAll();
    });

    // The table's context menu from the keyboard, under the current row.
    auto* menuKeys = new QShortcut(contactView_);
    menuKeys->setKeys({ QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10) });
    menuKeys->setContext(Qt::WidgetShortcut);
    connect(menuKeys, &QShortcut::activated, contactView_, [this] {
        const QRect current = contactView_->visualRect(contactView_->currentIndex());
        const QPoint at = current.isValid() ? current.bottomLeft() : QPoint(0, 0);
        contactMenu_->popup(contactView_->viewport()->mapToGlobal(at));
    });

    // Sorting from the keyboard: Ctrl+1 to Ctrl+7, in the table, as a click on the header of the
    // column shown in that place.
    QHeaderView* header = contactView_->horizontalHeader();
    for (int place = 0; place < header->count(); ++place) {
        auto* key
            = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + place)), contactView_);
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, contactView_,
            [this, header, place] { SortByColumn(header->logicalIndex(place)); });
    }
    // Tab leaves the table instead of walking its cells: rows are chosen with the arrow keys.
    contactView_->setTabKeyNavigation(false);
}
