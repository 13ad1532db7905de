#pragma once

#include "base/extra_fields.h"
#include "book/typed_record.h"
#include "store/book_record.h"
#include "ui/dialog/panel_controls.h"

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
class QValidator;

// What the editor opens on.
enum class EditorOpening { NewContact, SelectedContact };

// P_new_rec: one contact for entry or change. The window is not modal, so the editor keeps its
// own target: what the main window does meanwhile never changes which contact a save updates.
class RecordEditor : public QWidget {
    Q_OBJECT
public:
    RecordEditor(const PanelWindow& window, BookState& state, ContactTable& table, Prompts& prompts,
        QWidget* parent = nullptr);

    // "Nuovo record" or "Dettagli" of the main window: a new contact or the first selected one.
    void Open(EditorOpening opening);
    void Save();
    void Cancel();
    // After the book was read anew: a new contact stays new, a changed one follows its record.
    void BookReopened();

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
    QPushButton* cancelButton = nullptr;
    QPushButton* saveButton = nullptr;
    QLabel* l_num = nullptr;
    QToolButton* applyCaptionButton = nullptr;
    QFrame* Bevel1 = nullptr;

    enum class Target { None, Append, Existing };
    Target EditTarget = Target::None;
    // The table row of an existing contact; its record number is the record a save replaces.
    ContactRow* EditRow = nullptr;
    // The extra field whose caption l_didascalia edits.
    int CaptionIndex = 0;

private:
    void BuildMainFields();
    void BuildExtraFields();
    // The caption box edits the caption of the extra field that had the focus last.
    void ExtraFieldFocused(int index);
    void ApplyCaption();
    void ShowNewContact();
    void ShowContact(ContactRow& row);
    void SetTarget(Target target, ContactRow* row);
    // False once the target has ended: none, its row gone, or the table cleared since.
    bool TargetStillThere() const;
    ExtraFieldTexts ExtraFieldsShown() const;
    // False, after saying which field and which characters, when a text holds characters that
    // Windows-1252 cannot hold.
    bool AllTextsFit() const;

    PanelWindow window_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    std::uint32_t targetGeneration_ = 0;
    BookRecord shown_ {}; // the existing contact as read when the editor opened
    QValidator* noBar_ = nullptr; // refuses "|"
};
