#pragma once

#include "book/open_book.h"
#include "ui/dialog/panel_controls.h"

#include <QWidget>

#include <string>
#include <vector>

struct BookState;
class ContactTable;
class DesktopServices;
class GroupPanel;
class HelpPage;
class LimitedEdit;
class Prompts;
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
    // The shared handler: runs the command numbered by Sender's Tag.
    void vari(QObject* Sender);
    void CB_maskClick();

    // Shows this window with panel in front.
    void ShowPanel(QWidget* panel);
    // The chooser's trash option as the radio buttons stand now.
    TrashView TrashOption() const;
    // Command 14 of the main window.
    void ChangePassword();
    // The open book read again after another program changed it, with the trash option it was
    // opened with; the record editor keeps its texts.
    void ReopenBook();
    // Index of the book chosen in RG_file, -1 when none.
    int ChosenBook() const;
    // Chooses the entry index of Books() in RG_file.
    void ChooseBook(int index);
    const std::vector<std::string>& Books() const { return books_; }

    // Members are named for their role; each control's objectName stays the name tests and
    // screen readers look it up by.
    QStackedWidget* Panels = nullptr;
    QWidget* P_create = nullptr;
    HelpPage* WB1 = nullptr;
    GroupPanel* P_gruppi = nullptr;
    RecordEditor* P_new_rec = nullptr;
    // The group selector, moved into the editor or the group panel by whichever opens.
    QComboBox* CB_gruppi = nullptr;

    QPushButton* B_crea = nullptr;
    QPushButton* B_apri = nullptr;
    QPushButton* B_elimina = nullptr;
    QGroupBox* RG_file = nullptr;
    QRadioButton* RB_cest_ok = nullptr;
    QRadioButton* hideTrashButton = nullptr;
    QRadioButton* RB_svuota = nullptr;

    QFrame* P_pass = nullptr;
    LimitedEdit* E_nome = nullptr;
    LimitedEdit* E_pass = nullptr;
    LimitedEdit* E_pass2 = nullptr;
    QCheckBox* CB_mask = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* B_abort = nullptr;

signals:
    // A book was opened or created and this window hidden: the book's table is next.
    void bookShown();
    // The open book was read again (ReopenBook): the table's rows are new.
    void bookReopened();

public:
    // What the password panel is open for.
    enum class PasswordPurpose { CreateBook = 0, ChangePassword = 1, OpenBook = 2 };
    PasswordPurpose PasswordPanelMode = PasswordPurpose::CreateBook;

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

    void PrepareCreate();
    void OpenChosenBook();
    void DeleteChosenBook();
    void AbortPassword();
    void ConfirmPassword();
    void CreateBook(const std::string& password);
    void ShowPasswordPanel(bool allBoxes);
    void CloseBook();

    QWidget& mainWindow_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    std::vector<std::string> books_;
    TrashView openedView_ = TrashView::Hide;
    QScrollArea* bookScroll_ = nullptr;
    QButtonGroup* bookChoice_ = nullptr;
};

// Its name in the window descriptions; kept so that code written against it still builds.
using TForm2 = DialogWindow;
