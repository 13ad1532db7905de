#pragma once

#include "table/dial.h"
#include "table/sort_search.h"

#include <QWidget>

struct BookState;
class ContactModel;
class ContactTable;
class DesktopServices;
class Marquee;
class Prompts;
class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class DialogWindow;

// The main window: tool bars, the contact table and the command table behind vari2.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(BookState& state, ContactTable& table, Prompts& prompts, DesktopServices& desktop);
    ~MainWindow() override;

    // The tool bars, the table and the menus: built apart from the window itself, so that the
    // start-up can show the chooser first (see StartUp).
    void BuildContents();

    // The dialog window, made after this one (see StartUp).
    void AttachDialog(DialogWindow* form2);

    // The shared handler: runs the command numbered by Sender's Tag.
    void vari2(QObject* Sender);
    // Opens the editor: number 0 (TB_new_rec, Newuser3) a new contact, 1 (Properties3, lv) the selected one.
    void TB_new_recClick(QObject* Sender);
    // logicalColumn: the column's content, wherever it has been dragged to.
    void lvColumnClick(int logicalColumn);
    void Gruppi1Click();
    void l_FindKeyPress(int key);

    DesktopServices& Desktop() const { return desktop_; }

    // Members are named for their role; each control's objectName stays the name tests and
    // screen readers look it up by.
    QToolBar* ToolBar2 = nullptr;
    QFrame* ToolBar1 = nullptr;
    QToolButton* TB_new_rec = nullptr;
    QToolButton* TB_mail = nullptr;
    QToolButton* dialButton = nullptr;
    QToolButton* dialMobileButton = nullptr;
    QToolButton* TB_apre = nullptr;
    QToolButton* TB_esce = nullptr;
    QToolButton* helpButton = nullptr;
    QToolButton* toolsButton = nullptr; // "Tools", the menu Pop_tool
    QToolButton* B_find = nullptr;
    QLineEdit* l_Find = nullptr;
    Marquee* PaintBox1 = nullptr;
    QTableView* lv = nullptr;
    QMenu* Pop_tool = nullptr;
    QMenu* AdrBookPopupMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTopBar();
    void BuildLeftBar();
    void BuildTable();
    void BuildMenus();
    // Accessible names and the keys of the commands that have none (main_window_access.cpp).
    void NameForScreenReaders();
    void SetKeys();

    // The commands of the other subsystems, one entry each (main_window_commands.cpp).
    void ImportCommand();
    void ExportCommand();
    void ImportCardsCommand();
    void ExportCardsCommand();
    void SyncCommand();
    void FindDuplicatesCommand();
    void MailMarkCommand(char letter);
    void MailCommand();
    void DialCommand(DialNumber number);
    void FindCommand();
    void HelpCommand();

    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    DesktopServices& desktop_;
    ContactModel* model_ = nullptr;
    SortState sort_;
    DialogWindow* Form2 = nullptr;
};

// Its name in the window descriptions; kept so that code written against it still builds.
using TForm1 = MainWindow;
