#pragma once

#include "store/open_book.h"

#include <QWidget>

#include <string>
#include <vector>

struct BookState;
class ContactTable;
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
class TForm1;

// The dialog window: one of four panels at a time, the book chooser first.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2(TForm1& form1, BookState& state, ContactTable& table, Prompts& prompts);
    ~TForm2() override;

    // Set-up: lists the books and brings the chooser to the front.
    void FormCreate();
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
    const std::vector<std::string>& Books() const { return books_; }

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
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RB_svuota = nullptr;

    QFrame* P_pass = nullptr;
    LimitedEdit* E_nome = nullptr;
    LimitedEdit* E_pass = nullptr;
    LimitedEdit* E_pass2 = nullptr;
    QCheckBox* CB_mask = nullptr;
    QPushButton* B_new = nullptr;
    QPushButton* B_abort = nullptr;

    // 0 create a book, 1 change the password of the open book, 2 a password to open the chosen book.
    int PasswordPanelMode = 0;

private:
    void BuildChooser();
    void BuildPasswordPanel();
    void BuildGroupSelector();
    void FillGroupSelector(const BookState& state);

    void PrepareCreate();
    void OpenChosenBook();
    void DeleteChosenBook();
    void AbortPassword();
    void ConfirmPassword();
    void CreateBook(const std::string& password);
    void ShowPasswordPanel(bool allBoxes);
    void CloseBook();

    TForm1& form1_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    std::vector<std::string> books_;
    TrashView openedView_ = TrashView::Hide;
    QScrollArea* bookScroll_ = nullptr;
    QButtonGroup* bookChoice_ = nullptr;
};
