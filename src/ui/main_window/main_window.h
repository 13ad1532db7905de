#pragma once

#include "table/dial.h"
#include "table/sort_search.h"

#include <QWidget>

#include <functional>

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

    // The commands a test or another window runs as the user would.
    void NewContact();
    void EditSelectedContact();
    void EditGroupNames();
    // logicalColumn: the column's content, wherever it has been dragged to.
    void SortByColumn(int logicalColumn);

    DesktopServices& Desktop() const { return desktop_; }

    QToolBar* topBar = nullptr;
    QFrame* leftBar = nullptr;
    QToolButton* newContactButton = nullptr;
    QToolButton* mailButton = nullptr;
    QToolButton* dialPhoneButton = nullptr;
    QToolButton* dialMobileButton = nullptr;
    QToolButton* chooserButton = nullptr;
    QToolButton* quitButton = nullptr;
    QToolButton* helpButton = nullptr;
    QToolButton* toolsButton = nullptr; // "Tools", the menu toolsMenu
    QToolButton* findButton = nullptr;
    QLineEdit* findBox = nullptr;
    Marquee* marquee = nullptr;
    QTableView* contactView = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* contactMenu = nullptr;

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

    // The command boundary of every command: an error stops it and shows its message, and a
    // book another program changed is read again.
    void RunReopening(const std::function<void()>& command);
    // Each signal of sender runs command through RunReopening.
    template <typename Sender, typename Signal>
    void OnSignal(Sender* sender, Signal signal, void (MainWindow::*command)());

    // One method for each command (main_window_commands.cpp, card_commands.cpp).
    void OpenChooser();
    void ImportExchangeFile();
    void ExportExchangeFile();
    void ImportCards();
    void ExportCards();
    void SyncWithFolder();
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

    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    DesktopServices& desktop_;
    ContactModel* model_ = nullptr;
    SortState sort_;
    DialogWindow* dialog_ = nullptr;
};
