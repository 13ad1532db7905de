#pragma once

#include "book/open_book.h"
#include "ui/dialog/panel_controls.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

struct BookState;
class ContactTable;
class DesktopServices;
class DuplicatePanel;
class GroupPanel;
class HelpPage;
class LimitedEdit;
class Prompts;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class RecordEditor;
enum class EditorOpening;

// The dialog window: one of four panels at a time, the book chooser first.
class DialogWindow : public QWidget {
    Q_OBJECT
public:
    // mainWindow owns this window and shows the open book in its title. Made with the chooser
    // alone, listing the books.
    DialogWindow(QWidget& mainWindow, BookState& state, ContactTable& table, Prompts& prompts);
    ~DialogWindow() override;

    // The other panels (the chooser's password panel, hidden at the start, help page, group
    // names, record editor), the names screen readers give the controls, the keys and the tab
    // order: built apart, so that the start-up can show the chooser first.
    void BuildPanels(DesktopServices& desktop);

    // Finds the chooser's two fonts and shapes a text in each, ahead of the window: they stay
    // cached for its texts.
    static void PrepareFonts();

    // Lists the books afresh and brings the chooser to the front: at the start and after a
    // book is created or closed.
    void RefreshChooser();
    // "Apri rubrica": opens the book chosen in the chooser, asking for its password when it has
    // one.
    void OpenChosenBook();

    // The chooser's trash option as the radio buttons stand now.
    TrashView TrashOption() const;
    // "Cambio password" of the main window.
    void ChangePassword();
    // The open book read again after another program changed it, with the trash option it was
    // opened with; the record editor keeps its texts.
    void ReopenBook();
    // Index of the book chosen in the chooser, -1 when none.
    int ChosenBook() const;
    // Chooses the entry index of Books() in the chooser.
    void ChooseBook(int index);
    const std::vector<std::string>& Books() const { return books_; }

    // Shows this window with panel in front; the panels the main window's commands bring up
    // (dialog_panels.cpp).
    void ShowPanel(QWidget* panel);
    void ShowChooser();
    void ShowHelp();
    void EditContact(EditorOpening opening);
    void EditGroupNames();
    void FindDuplicates();
    QWidget* ShownPanel() const;

    // What the password panel is open for.
    enum class PasswordPurpose { CreateBook = 0, ChangePassword = 1, OpenBook = 2 };
    PasswordPurpose PasswordPanelPurpose() const { return passwordPurpose_; }

    // The command boundary of both windows' commands: an error stops the command and shows its
    // message, and a book another program changed is read again.
    void RunReopening(const std::function<void()>& command);

signals:
    // A book was opened or created and this window hidden: the book's table is next.
    void bookShown();
    // The open book was read again (ReopenBook): the table's rows are new.
    void bookReopened();

private:
    void BuildChooser();
    void BuildPasswordPanel();
    void BuildGroupSelector();
    void FillGroupSelector(const BookState& state);
    PanelWindow AsPanelWindow();
    // Accessible names, keys and tab orders (dialog_access.cpp).
    void NameForScreenReaders();
    void SetKeys();
    void OrderSelectorTabs();
    // Run by every RefreshChooser, since each lists the books in new entries.
    void OrderChooserTabs();

    // Each click of button runs command through RunReopening.
    void OnClick(QAbstractButton* button, void (DialogWindow::*command)());

    void PrepareCreate();
    void DeleteChosenBook();
    void AbortPassword();
    void ConfirmPassword();
    void CreateBook(const std::string& password);
    void ShowPasswordPanel(bool allBoxes);
    void MaskPasswords();
    void CloseBook();

    QStackedWidget* panels_ = nullptr;
    QWidget* chooserPanel_ = nullptr;
    HelpPage* helpPage_ = nullptr;
    GroupPanel* groupPanel_ = nullptr;
    RecordEditor* recordEditor_ = nullptr;
    DuplicatePanel* duplicatePanel_ = nullptr;
    // The group selector, moved into the editor or the group panel by whichever opens.
    QComboBox* groupSelector_ = nullptr;

    QPushButton* createButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QGroupBox* bookList_ = nullptr;
    QRadioButton* showTrashButton_ = nullptr;
    QRadioButton* hideTrashButton_ = nullptr;
    QRadioButton* emptyTrashButton_ = nullptr;

    QFrame* passwordPanel_ = nullptr;
    LimitedEdit* bookNameBox_ = nullptr;
    LimitedEdit* passwordBox_ = nullptr;
    LimitedEdit* repeatPasswordBox_ = nullptr;
    QCheckBox* maskPasswordBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* abortButton_ = nullptr;
    PasswordPurpose passwordPurpose_ = PasswordPurpose::CreateBook;

    QWidget& mainWindow_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    std::vector<std::string> books_;
    TrashView openedView_ = TrashView::Hide;
    QScrollArea* bookScroll_ = nullptr;
    QButtonGroup* bookChoice_ = nullptr;
};
