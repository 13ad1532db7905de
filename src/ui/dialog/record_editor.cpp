/*
 * Shows one contact, or an empty form for a new one, and writes it back to the book. Open fills
 * the boxes and records a target: the row to change, or an append. Save checks the texts, builds a
 * record from the boxes and commits it to that target, and Cancel ends the editing either way. The
 * target holds a pointer into the contact table together with the table's generation, so it must
 * pass TargetStillThere before it is used. When the book is read anew while the editor is open,
 * BookReopened finds a new target and keeps the typed texts.
 */
#include "ui/dialog/record_editor.h"

#include "base/windows1252.h"
#include "book/commit.h"
#include "book/record_rows.h"
#include "book/typed_record.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "table/contact_table.h"
#include "ui/dialog/number_fields.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/default_button.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/look.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/screen_text.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

constexpr int BoxHeight = 24;

struct FieldPlace {
    const char* name;
    const char* caption;
    QRect box;
    int limit; // characters the user may type
};

// In the order of mainFields_ and of ForEachMainField. Surname, first name and mail take more
// than is stored; the surplus is cut silently on saving.
const FieldPlace MainFieldPlaces[MainFieldCount] = {
    { ObjectName::MainFields[0], "Cognome", { 8, 72, 177, BoxHeight }, 20 },
    { ObjectName::MainFields[1], "Nome", { 192, 72, 177, BoxHeight }, 20 },
    { ObjectName::MainFields[2], "Telefono", { 384, 72, 185, BoxHeight }, 15 },
    { ObjectName::MainFields[3], "Cellulare", { 8, 120, 161, BoxHeight }, 12 },
    { ObjectName::MainFields[4], "Fax", { 176, 120, 161, BoxHeight }, 15 },
    { ObjectName::MainFields[5], "Mail", { 344, 120, 233, BoxHeight }, 60 },
};

// These captions are only the starting ones, since ShowContact puts the contact's own in their
// place. No box has a useful limit of its own, because the values share one packed field and their
// total length is checked in Save.
const FieldPlace ExtraFieldPlaces[ExtraFieldCount] = {
    { ObjectName::ExtraFields[0], "Telefono 2", { 16, 184, 161, BoxHeight }, NoEntryLimit },
    { ObjectName::ExtraFields[1], "Telefono 3", { 184, 184, 161, BoxHeight }, NoEntryLimit },
    { ObjectName::ExtraFields[2], "Fax 2", { 352, 184, 161, BoxHeight }, NoEntryLimit },
    { ObjectName::ExtraFields[3], "Cellulare 2", { 16, 240, 161, BoxHeight }, NoEntryLimit },
    { ObjectName::ExtraFields[4], "Mail2", { 184, 240, 329, BoxHeight }, NoEntryLimit },
    { ObjectName::ExtraFields[5], "Note", { 16, 288, 553, BoxHeight }, NoEntryLimit },
};

LabelledEdit* Field(const FieldPlace& place, QWidget* parent, const QString& style)
{
    auto* box = new LabelledEdit(place.name, QString::fromLatin1(place.caption), place.limit, parent);
    box->Place(place.box);
    box->setFont(BoldWindowFont());
    box->setStyleSheet(style);
    return box;
}

QString Counter(unsigned shown, unsigned last)
{
    return QStringLiteral("%1/%2").arg(shown).arg(last);
}

} // namespace

RecordEditor::RecordEditor(
    const PanelWindow& window, BookState& state, ContactTable& table, Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , state_(state)
    , table_(table)
    , prompts_(prompts)
{
    // Without this a plain child widget does not paint the Window colour set in the palette below.
    setAutoFillBackground(true);
    QPalette panel = palette();
    panel.setColor(QPalette::Window, InactiveCaptionBlue.underBlack);
    setPalette(panel);

    // Made in tab order.
    BuildMainFields();
    // The extra fields and their captions are stored one after the other, each ended by "|": a
    // "|" typed into one would split it, and the last field would be lost at the next save.
    noBar_ = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), this);
    // Needs noBar_ to exist already, as every extra field is given it as validator.
    BuildExtraFields();

    captionBox_ = new LabelledEdit(ObjectName::CaptionBox, QStringLiteral("Didascalia"), NoEntryLimit, this);
    captionBox_->setValidator(noBar_);
    captionBox_->Place({ 72, 336, 185, BoxHeight }, LabelledEdit::Side::Left);

    cancelButton_ = PictureButton(this, ObjectName::CancelButton, QStringLiteral("cancel"),
        { 458, 331, 33, 33 }, PanelCommand(window_, this, &RecordEditor::Cancel));
    cancelButton_->setToolTip(QStringLiteral("Esce senza salvare i dati"));
    saveButton_ = PictureButton(this, ObjectName::SaveButton, QStringLiteral("save"), { 498, 331, 33, 33 },
        PanelCommand(window_, this, &RecordEditor::Save));
    saveButton_->setToolTip(QStringLiteral("Esce e salva i dati"));
    saveButton_->setFocusPolicy(Qt::ClickFocus);
    MakeDefaultButton(saveButton_);

    counterLabel_ = new QLabel(QStringLiteral("n"), this);
    counterLabel_->setObjectName(QString::fromLatin1(ObjectName::CounterLabel));
    counterLabel_->setFont(BoldFont(13));
    counterLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(CounterGrey.name()));
    counterLabel_->move(488, 24);
    counterLabel_->adjustSize();

    applyCaptionButton_ = PictureToolButton(this, ObjectName::ApplyCaptionButton, QStringLiteral("caption"),
        { 261, 336, 24, BoxHeight }, PanelCommand(window_, this, &RecordEditor::ApplyCaption));

    auto* separator = new QFrame(this);
    separator->setObjectName(QString::fromLatin1(ObjectName::Separator));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(16, 154, 561, 2);
}

void RecordEditor::NameForScreenReaders()
{
    GiveAccessibleNames({
        { captionBox_, nullptr, "Ctrl+Invio la applica al campo aggiuntivo scelto" },
        { applyCaptionButton_, "Applica didascalia" },
    });
    // An extra field is named by its caption, which belongs to the contact and may be empty.
    for (std::size_t i = 0; i < extraFields_.size(); ++i) {
        // Counted from 1 for the user, so index 0 is "Campo aggiuntivo 1".
        const QString field = QStringLiteral("Campo aggiuntivo %1").arg(i + 1);
        extraFields_[i]->setAccessibleDescription(field);
        extraFields_[i]->NameWhenUncaptioned(field);
    }
}

void RecordEditor::SetKeys()
{
    applyCaptionButton_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
}

std::vector<QWidget*> RecordEditor::TabOrder() const
{
    std::vector<QWidget*> order(mainFields_.begin(), mainFields_.end());
    order.insert(order.end(), extraFields_.begin(), extraFields_.end());
    order.insert(order.end(), { captionBox_, cancelButton_, saveButton_ });
    return order;
}

void RecordEditor::BuildMainFields()
{
    const QString red
        = QStringLiteral("QLineEdit { background: %1; color: white; }").arg(MainFieldRed.name());
    for (std::size_t i = 0; i < MainFieldCount; ++i)
        mainFields_[i] = Field(MainFieldPlaces[i], this, red);
    // Telefono, Cellulare, Fax: the fields after the two names.
    for (std::size_t i = 2; i < 5; ++i)
        TakeWholeNumbers(mainFields_[i], mainFields_[i]->Caption(), mainFields_[i]->Limit(), prompts_);
}

void RecordEditor::BuildExtraFields()
{
    const QString blue = QStringLiteral("QLineEdit { background: %1; color: black; }")
                             .arg(ActiveCaptionBlue.underBlack.name());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        extraFields_[i] = Field(ExtraFieldPlaces[i], this, blue);
        extraFields_[i]->setValidator(noBar_);
        new OnEvent(extraFields_[i], QEvent::FocusIn, [this, i](QEvent*) {
            ExtraFieldFocused(static_cast<int>(i));
            return false;
        });
    }
}

// A refusal, with no book open or no row selected, returns before the window, the boxes or the
// target are touched. Filling the boxes also sets the target, so the panel is never shown by this
// method without one.
void RecordEditor::Open(EditorOpening opening)
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    ContactRow* row = nullptr;
    if (opening == EditorOpening::SelectedContact) {
        row = table_.FirstSelected();
        if (!row) {
            prompts_.Message(QStringLiteral("Selezionare il record !!"));
            return;
        }
    }
    // The record is read before anything changes on screen, so a failed read leaves the
    // editor's boxes and target as they were.
    if (row)
        ShowContact(*row);
    else
        ShowNewContact();
    TakeGroupSelector(window_.GroupSelector(), this);
    window_.Show(this);
    mainFields_[0]->setFocus();
}

void RecordEditor::ShowNewContact()
{
    // A new contact starts in group 0, whatever entry the selector showed before.
    window_.GroupSelector()->setCurrentIndex(0);
    for (LabelledEdit* box : mainFields_)
        box->clear();
    for (LabelledEdit* box : extraFields_)
        box->clear();
    // A new contact counts itself as the last: with NextRecordNo at 13 it shows "13/13", while
    // existing record 5 shows "5/12".
    counterLabel_->setText(Counter(state_.NextRecordNo, state_.NextRecordNo));
    counterLabel_->adjustSize();
    SetTarget(Target::Append, nullptr);
}

void RecordEditor::ShowContact(ContactRow& row)
{
    {
        // The shared lock covers only the reading; the block ends it before the boxes are filled.
        // The record is kept in shown_ because BookReopened later needs the contact as it was
        // read, not as it has since been typed over.
        const CheckedBookLock lock(state_, LockKind::Shared);
        BookFile file(state_.BookFileName);
        shown_ = ReadShownRecord(file, row);
        file.Close();
    }
    const BookRecord& record = shown_;
    // A group byte outside the selector's entries leaves no entry chosen.
    window_.GroupSelector()->setCurrentIndex(
        record.Group >= 0 && record.Group < window_.GroupSelector()->count() ? record.Group : -1);
    ForEachMainField(record, [this](int i, const auto& field) {
        mainFields_[static_cast<std::size_t>(i)]->setText(ScreenText(field.View()));
    });
    // Captions and values are stored as two packed strings and matched by position: caption i
    // belongs to value i.
    const ExtraFieldTexts extra = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        extraFields_[i]->SetCaption(ScreenText(extra.Captions[i]));
        extraFields_[i]->setText(ScreenText(extra.Values[i]));
    }
    // Long texts show their start, not their end.
    for (LabelledEdit* box : mainFields_)
        box->home(false);
    for (LabelledEdit* box : extraFields_)
        box->home(false);
    counterLabel_->setText(Counter(row.RecordNo, state_.NextRecordNo - 1u));
    counterLabel_->adjustSize();
    SetTarget(Target::Existing, &row);
}

// The row and the table's generation are always stored together. Setting editRow_ alone would let
// an old pointer pass for a current one, or a good one be turned down.
void RecordEditor::SetTarget(Target target, ContactRow* row)
{
    target_ = target;
    editRow_ = row;
    targetGeneration_ = table_.Generation();
}

// The generation is compared first, then the pointer is looked up in the table without being
// dereferenced, so a row that has gone does no harm here. An append has no row and needs only the
// same generation.
bool RecordEditor::TargetStillThere() const
{
    if (target_ == Target::None || table_.Generation() != targetGeneration_)
        return false;
    return target_ == Target::Append || table_.IndexOf(editRow_) >= 0;
}

// Remembers which field ApplyCaption will change. Moving on to the caption box leaves
// captionIndex_ alone, so the last extra field focused stays the chosen one.
void RecordEditor::ExtraFieldFocused(int index)
{
    captionIndex_ = index;
    captionBox_->setText(extraFields_[static_cast<std::size_t>(index)]->Caption());
}

// Changes only the label on screen; the caption reaches the book with the next Save.
void RecordEditor::ApplyCaption()
{
    extraFields_[static_cast<std::size_t>(captionIndex_)]->SetCaption(captionBox_->text());
}

// Captions are taken from the labels, so text typed in the caption box but not applied is not
// saved.
ExtraFieldTexts RecordEditor::ExtraFieldsShown() const
{
    ExtraFieldTexts extra;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        extra.Captions[i] = BookText(extraFields_[i]->Caption());
        extra.Values[i] = BookText(extraFields_[i]->text());
    }
    return extra;
}

// The checks run from those that change nothing to the one that may rewrite boxes, and only then
// is the record built. A failed check on the texts leaves the editor open for the user to correct
// them.
void RecordEditor::Save()
{
    if (mainFields_[0]->text().isEmpty()) {
        prompts_.Message(QString::fromUtf8("Il cognome è un campo obbligatorio"));
        return;
    }
    // The row may be gone or the table filled again, so editRow_ cannot be handed to CommitRecord.
    // The editor closes without writing.
    if (!TargetStillThere()) {
        SetTarget(Target::None, nullptr);
        window_.Close();
        return;
    }
    // Texts that would be collapsed to "?" or cut away unseen: the editor stays open instead.
    if (!AllTextsFit())
        return;
    TypedContact typed;
    typed.Extra = ExtraFieldsShown();
    if (!ExtraValuesFit(typed.Extra)) {
        prompts_.Message(QStringLiteral("Dati troppo lunghi - max 250 caratteri nelle righe azzurre"));
        return;
    }
    // The three boxes from index 2 are Telefono, Cellulare and Fax. This comes after the other
    // checks because it may shorten the texts in the boxes, and before the boxes are read below,
    // so that the shortened numbers are the ones stored.
    if (!FitNumbersForSave(std::span(mainFields_).subspan(2, 3), prompts_))
        return;

    // With no entry chosen, as after typing into the selector or for a group byte outside its
    // entries, currentIndex() is -1 and the contact is saved in group 0.
    typed.Group = std::max(0, window_.GroupSelector()->currentIndex());
    for (std::size_t i = 0; i < MainFieldCount; ++i)
        typed.MainFields[i] = BookText(mainFields_[i]->text());
    // Captions that are too long are cut with a message and the save goes on, unlike values that
    // are too long, which stop it above.
    const TypedRecord made = RecordFromTyped(typed);
    if (made.CaptionsCut)
        prompts_.Message(QStringLiteral("Didascalie troppo lunghe - max 75 caratteri totali"));

    // A null row makes CommitRecord add the record instead of changing one.
    try {
        CommitRecord(
            state_, table_, made.Record, target_ == Target::Existing ? editRow_ : nullptr, CommitMode::Write);
    } catch (const BookChanged&) {
        // Nothing was written: the editor stays open with its texts, to be saved into the book
        // read anew (BookReopened).
        throw;
    } catch (...) {
        // After any other failure the editor is closed and its target dropped, then the error goes
        // on to the window's command boundary, where it is shown.
        Cancel();
        throw;
    }
    Cancel();
}

// Stops at the first text with a character outside Windows-1252, so the user gets one message at a
// time, naming the field and the characters.
bool RecordEditor::AllTextsFit() const
{
    const auto fits = [this](const QString& field, const QString& text) {
        const std::string outside = OutsideWindows1252(text.toStdString());
        if (!outside.empty())
            prompts_.Message(QStringLiteral("Caratteri non ammessi nel campo %1: %2")
                                 .arg(field, QString::fromStdString(outside)));
        return outside.empty();
    };
    for (const LabelledEdit* box : mainFields_) {
        if (!fits(box->Caption(), box->text()))
            return false;
    }
    for (const LabelledEdit* box : extraFields_) {
        // The caption is checked as well as the value, since both are stored with the contact.
        if (!fits(box->Caption(), box->Caption()) || !fits(box->Caption(), box->text()))
            return false;
    }
    return true;
}

// Does nothing when no contact is being edited or the editor is hidden. Otherwise only the target
// and the counter change, and the boxes keep what was typed.
void RecordEditor::BookReopened()
{
    if (target_ == Target::None || !isVisible())
        return;
    // The contact being changed is looked for anew, since its record number may have moved;
    // when it is gone, the texts make a new contact.
    ContactRow* row = nullptr;
    if (target_ == Target::Existing) {
        // The key comes from the record as it was read, since the boxes may already hold a changed
        // name or number that matches no row. If several rows have the same key, the first is
        // taken.
        const ContactKey shown = KeyOfRecord(shown_);
        for (int i = 0; i < table_.Count() && !row; ++i) {
            if (KeyOf(table_.Row(i)) == shown)
                row = &table_.Row(i);
        }
    }
    // Also stores the table's new generation, without which the next Save would find the target
    // out of date and close the editor.
    SetTarget(row ? Target::Existing : Target::Append, row);
    const std::uint16_t number = row ? row->RecordNo : state_.NextRecordNo;
    counterLabel_->setText(Counter(number, row ? state_.NextRecordNo - 1u : state_.NextRecordNo));
    counterLabel_->adjustSize();
}

// Also the last step of a successful Save. Dropping the target leaves no row pointer behind, and
// BookReopened then has nothing to follow.
void RecordEditor::Cancel()
{
    window_.Close();
    SetTarget(Target::None, nullptr);
}
