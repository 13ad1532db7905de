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

// The main window: tool bars, the contact table and its commands, one method each.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(BookState& state, ContactTable& table, Prompts& prompts, DesktopServices& desktop);
    ~MainWindow() override;

    // The tool bars, the table and the menus: built apart from the window itself, so that the
    // start-up can show the chooser first (see StartUp).
    void BuildContents();

    // The dialog window, made after this one (see StartUp).
    void AttachDialog(DialogWindow* dialog);

    // Also run by the tests, as a click would but without the command boundary.
    void EditSelectedContact();
    void EditGroupNames();
    // logicalColumn: the column's content, wherever it has been dragged to.
    void SortByColumn(int logicalColumn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NewContact();
    void BuildTopBar();
    void BuildLeftBar();
    void BuildTable();
    void BuildMenus();
    // Accessible names and the keys of the commands that have none (main_window_access.cpp).
    void NameForScreenReaders();
    void SetKeys();

    // Each signal of sender runs command at the command boundary (DialogWindow::RunReopening).
    template <typename Sender, typename Signal>
    void OnSignal(Sender* sender, Signal signal, void (MainWindow::*command)());

    // One method for each command (main_window_commands.cpp, card_commands.cpp).
    void OpenChooser();
    void ImportExchangeFile();
    void ExportExchangeFile();
    void ImportCards();
    void ExportCards();
    void Sync();
    void FindDuplicates();
    void ChangePassword();
    void MoveToTrash();
    void MarkMailTo();
    void MarkMailCc();
    void MarkMailBcc();
    void MarkMail(char letter);
    void SendMail();
    void DialPhone();
    void DialMobile();
    void Dial(DialNumber number);
    void OpenNewsLink();
    void FindContacts();
    void ClearFindPlaceholder();
    void ShowHelp();

    QToolBar* topBar_ = nullptr;
    QFrame* leftBar_ = nullptr;
    QToolButton* newContactButton_ = nullptr;
    QToolButton* mailButton_ = nullptr;
    QToolButton* dialPhoneButton_ = nullptr;
    QToolButton* dialMobileButton_ = nullptr;
    QToolButton* chooserButton_ = nullptr;
    QToolButton* quitButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    QToolButton* toolsButton_ = nullptr; // "Tools", the menu toolsMenu_
    QToolButton* findButton_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    Marquee* marquee_ = nullptr;
    QTableView* contactView_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* contactMenu_ = nullptr;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    DesktopServices& desktop_;
    ContactModel* model_ = nullptr;
    SortState sort_;
    DialogWindow* dialog_ = nullptr;
};
