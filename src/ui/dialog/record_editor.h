#pragma once

#include "base/extra_fields.h"
#include "book/typed_record.h"
#include "store/book_record.h"
#include "ui/dialog/panel_controls.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

struct BookState;
struct ContactRow;
class ContactTable;
class LabelledEdit;
class Prompts;
class QLabel;
class QPushButton;
class QToolButton;
class QValidator;

// What the editor opens on.
enum class EditorOpening { NewContact, SelectedContact };

// The record editor: one contact for entry or change. The window is not modal, so the editor keeps its
// own target: what the main window does meanwhile never changes which contact a save updates.
class RecordEditor : public QWidget {
    Q_OBJECT
public:
    RecordEditor(const PanelWindow& window, BookState& state, ContactTable& table, Prompts& prompts,
        QWidget* parent = nullptr);

    // "Nuovo record" or "Dettagli" of the main window: a new contact or the first selected one.
    void Open(EditorOpening opening);
    // After the book was read anew: a new contact stays new, a changed one follows its record.
    void BookReopened();

    // What a screen reader is told of the editor's controls, their keys and their tab order
    // (the dialog window's group selector follows it).
    void NameForScreenReaders();
    void SetKeys();
    std::vector<QWidget*> TabOrder() const;

    enum class Target { None, Append, Existing };
    Target EditTarget() const { return target_; }
    // The table row of an existing contact; its record number is the record a save replaces.
    const ContactRow* EditRow() const { return editRow_; }
    // The extra field whose caption the caption box edits.
    int CaptionIndex() const { return captionIndex_; }

private:
    // The save and cancel buttons.
    void Save();
    void Cancel();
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

    // Surname, first name, phone, mobile, fax, mail.
    std::array<LabelledEdit*, MainFieldCount> mainFields_ {};
    // Phones 2 and 3, fax 2, mobile 2, mail 2, notes: their captions belong to the contact shown.
    std::array<LabelledEdit*, ExtraFieldCount> extraFields_ {};
    LabelledEdit* captionBox_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QLabel* counterLabel_ = nullptr;
    QToolButton* applyCaptionButton_ = nullptr;
    Target target_ = Target::None;
    ContactRow* editRow_ = nullptr;
    int captionIndex_ = 0;

    PanelWindow window_;
    BookState& state_;
    ContactTable& table_;
    Prompts& prompts_;
    std::uint32_t targetGeneration_ = 0;
    BookRecord shown_ {}; // the existing contact as read when the editor opened
    QValidator* noBar_ = nullptr; // refuses "|"
};
