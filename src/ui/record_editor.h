#pragma once

#include "command_tags.h"
#include "store/book_record.h"
#include "store/extra_fields.h"

#include <QWidget>

#include <array>
#include <cstdint>

struct BookState;
struct ContactRow;
class ContactTable;
class LabelledEdit;
class Prompts;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TForm2;

// P_new_rec: one contact for entry or change. The window is not modal, so the editor keeps its
// own target: what the main window does meanwhile never changes which contact a save updates.
class RecordEditor : public QWidget {
    Q_OBJECT
public:
    RecordEditor(TForm2& form, BookState& state, ContactTable& table, Prompts& prompts, const CommandHandler& vari,
                 QWidget* parent = nullptr);

    // TB_new_recClick of the main window: number 0 a new contact, 1 the first selected one.
    void Open(int number);
    // Commands of vari: 20 to 25 (index = number - 20), 39, 40 and 41.
    void ExtraFieldFocused(int index);
    void Save();
    void Cancel();
    void ApplyCaption();
    // After the book was read anew: a new contact stays new, a changed one follows its record.
    void BookReopened();

    static constexpr int MainFieldCount = 6;

    // Surname, first name, phone, mobile, fax, mail.
    LabelledEdit* L_cognome = nullptr;
    LabelledEdit* L_nome = nullptr;
    LabelledEdit* L_tel = nullptr;
    LabelledEdit* L_cel = nullptr;
    LabelledEdit* L_fax = nullptr;
    LabelledEdit* L_mail = nullptr;
    std::array<LabelledEdit*, MainFieldCount> MainFields {};
    // L_tel2, L_tel3, L_tel4, L_tel5, L_mail2, L_note: their captions belong to the contact shown.
    std::array<LabelledEdit*, ExtraFieldCount> ExtraFields {};
    LabelledEdit* l_didascalia = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* B_new_rec = nullptr;
    QLabel* l_num = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QFrame* Bevel1 = nullptr;

    enum class Target { None, Append, Existing };
    Target EditTarget = Target::None;
    // The table row of an existing contact; its record number is the record a save replaces.
    ContactRow* EditRow = nullptr;
    // The extra field whose caption l_didascalia edits.
    int CaptionIndex = 0;

private:
    void BuildMainFields();
    void BuildExtraFields(const CommandHandler& vari);
    void ShowNewContact();
    void ShowContact(ContactRow& row);
    void SetTarget(Target target, ContactRow* row);
    // False once the target has ended: none, its row gone, or the table cleared since.
    bool TargetStillThere() const;
    ExtraFieldTexts ExtraFieldsShown() const;
    // False, after saying which field and which characters, when a text holds characters that
    // Windows-1252 cannot hold.
    bool AllTextsFit() const;

    TForm2& form_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    std::uint32_t targetGeneration_ = 0;
    BookRecord shown_ {};  // the existing contact as read when the editor opened
};
