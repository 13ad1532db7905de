/*
 * Builds and runs the panel on which one contact is entered or changed. Open fills the boxes,
 * blank or from a record read from the book, and SetTarget notes what a save will write to. Save
 * checks the target and the texts, puts the new record into state_.RecordBuffer and calls
 * CommitRecord; Cancel hides the window and ends the target. Texts pass through BookText on their
 * way into a record and through ScreenText on their way to the screen. A target holds only for the
 * table generation it was set in, so BookReopened has to set it again after a reload.
 */
#include "record_editor.h"

#include "default_button.h"
#include "look.h"
#include "panel_controls.h"
#include "prompts.h"
#include "rubrica2.h"
#include "screen_text.h"
#include "store/book_command.h"
#include "store/book_files.h"
#include "store/windows1252.h"
#include "store/commit.h"
#include "table/contact_table.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <numeric>

namespace {

constexpr int BoxHeight = 24;

struct FieldPlace {
    const char* name;
    const char* caption;
    QRect box;
    int limit;  // characters the user may type
};

// In the order of MainFields and of ForEachMainField. Surname, first name and mail take more
// than is stored; the surplus is cut silently on saving.
const FieldPlace MainFieldPlaces[RecordEditor::MainFieldCount] = {
    {"L_cognome", "Cognome", {8, 72, 177, BoxHeight}, 20},
    {"L_nome", "Nome", {192, 72, 177, BoxHeight}, 20},
    {"L_tel", "Telefono", {384, 72, 185, BoxHeight}, 15},
    {"L_cel", "Cellulare", {8, 120, 161, BoxHeight}, 12},
    {"L_fax", "Fax", {176, 120, 161, BoxHeight}, 15},
    {"L_mail", "Mail", {344, 120, 233, BoxHeight}, 60},
};

const FieldPlace ExtraFieldPlaces[ExtraFieldCount] = {
    {"L_tel2", "Telefono 2", {16, 184, 161, BoxHeight}, NoEntryLimit},
    {"L_tel3", "Telefono 3", {184, 184, 161, BoxHeight}, NoEntryLimit},
    {"L_tel4", "Fax 2", {352, 184, 161, BoxHeight}, NoEntryLimit},
    {"L_tel5", "Cellulare 2", {16, 240, 161, BoxHeight}, NoEntryLimit},
    {"L_mail2", "Mail2", {184, 240, 329, BoxHeight}, NoEntryLimit},
    {"L_note", "Note", {16, 288, 553, BoxHeight}, NoEntryLimit},
};

// The record's main fields in the order of MainFields; f(index, counted string).
template <typename Record, typename F>
void ForEachMainField(Record& r, F f)
{
    f(0, r.Surname);
    f(1, r.FirstName);
    f(2, r.Phone);
    f(3, r.Mobile);
    f(4, r.Fax);
    f(5, r.Mail);
}

LabelledEdit* Field(const FieldPlace& place, QWidget* parent, const QString& style)
{
    auto* box = new LabelledEdit(place.name, QString::fromLatin1(place.caption), place.limit, parent);
    box->Place(place.box);
    box->setFont(BoldFormFont());
    box->setStyleSheet(style);
    return box;
}

// The length of the packed texts before the cut at the capacity of the record.
std::size_t PackedLength(const std::array<std::string, ExtraFieldCount>& items)
{
    // One byte more is counted for each item, empty ones included: six empty texts give 6, one of
    // 10 bytes with five empty ones gives 16.
    return std::accumulate(items.begin(), items.end(), std::size_t {0},
                           [](std::size_t sum, const std::string& item) { return sum + item.size() + 1; });
}

QString Counter(unsigned shown, unsigned last) { return QStringLiteral("%1/%2").arg(shown).arg(last); }

} // namespace

RecordEditor::RecordEditor(TForm2& form, BookState& state, ContactTable& table, Prompts& prompts,
                           const CommandHandler& vari, QWidget* parent)
    : QWidget(parent), form_(form), state_(state), table_(table), prompts_(prompts)
{
    // A child widget does not fill its own background by default, so without this the palette
    // colour set below would not show.
    setAutoFillBackground(true);
    QPalette panel = palette();
    panel.setColor(QPalette::Window, clGradientInactiveCaption);
    setPalette(panel);

    // Made in tab order.
    BuildMainFields();
    BuildExtraFields(vari);

    l_didascalia = new LabelledEdit("l_didascalia", QStringLiteral("Didascalia"), NoEntryLimit, this);
    l_didascalia->Place({72, 336, 185, BoxHeight}, LabelledEdit::Side::Left);

    BitBtn1 = PictureButton(this, "BitBtn1", QStringLiteral("cancel"), {458, 331, 33, 33}, 40, vari);
    BitBtn1->setToolTip(QStringLiteral("Esce senza salvare i dati"));
    B_new_rec = PictureButton(this, "B_new_rec", QStringLiteral("save"), {498, 331, 33, 33}, 39, vari);
    B_new_rec->setToolTip(QStringLiteral("Esce e salva i dati"));
    // Focus comes by mouse click only; the Tab key passes over this button.
    B_new_rec->setFocusPolicy(Qt::ClickFocus);
    MakeDefaultButton(B_new_rec);

    l_num = new QLabel(QStringLiteral("n"), this);
    l_num->setObjectName(QStringLiteral("l_num"));
    l_num->setFont(BoldFont(13));
    l_num->setStyleSheet(QStringLiteral("color: gray;"));
    l_num->move(488, 24);
    l_num->adjustSize();

    SpeedButton1 = SpeedButton(this, "SpeedButton1", QStringLiteral("caption"), {261, 336, 24, BoxHeight}, 41, vari);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(16, 154, 561, 2);
}

void RecordEditor::BuildMainFields()
{
    const QString red = QStringLiteral("QLineEdit { background: red; color: white; }");
    for (int i = 0; i < MainFieldCount; ++i)
        MainFields[static_cast<std::size_t>(i)] = Field(MainFieldPlaces[i], this, red);
    // The named pointers are the same boxes as the array's, so these indexes have to follow the
    // order of MainFieldPlaces.
    L_cognome = MainFields[0];
    L_nome = MainFields[1];
    L_tel = MainFields[2];
    L_cel = MainFields[3];
    L_fax = MainFields[4];
    L_mail = MainFields[5];
}

void RecordEditor::BuildExtraFields(const CommandHandler& vari)
{
    const QString blue = QStringLiteral("QLineEdit { background: %1; color: black; }").arg(clGradientActiveCaption.name());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        ExtraFields[i] = Field(ExtraFieldPlaces[i], this, blue);
        // Box i is tied to command 20 + i: L_note, at index 5, gets 25, and taking 20 off again
        // gives the index for ExtraFieldFocused.
        RouteFocus(ExtraFields[i], 20 + static_cast<int>(i), vari);
    }
}

void RecordEditor::Open(int number)
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    ContactRow* row = nullptr;
    // Any number other than 1 leaves row null and so opens a new contact.
    if (number == 1) {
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
    // There is one group selector for the editor and the group panel, so it is fetched at each
    // opening; the other panel may have taken it since.
    TakeGroupSelector(form_.CB_gruppi, this);
    form_.ShowPanel(this);
    L_cognome->setFocus();
}

void RecordEditor::ShowNewContact()
{
    form_.CB_gruppi->setCurrentIndex(0);
    for (LabelledEdit* box : MainFields)
        box->clear();
    for (LabelledEdit* box : ExtraFields)
        box->clear();
    // A new contact counts itself in the total: with NextRecordNo at 13 the label reads 13/13.
    l_num->setText(Counter(state_.NextRecordNo, state_.NextRecordNo));
    l_num->adjustSize();
    SetTarget(Target::Append, nullptr);
}

void RecordEditor::ShowContact(ContactRow& row)
{
    {
        // The inner braces end the command, and its shared lock, as soon as the record is in
        // RecordBuffer; filling the boxes needs only that copy.
        const BookCommand command(state_, LockKind::Shared);
        ReadRecord(state_, row.RecordNo);
    }
    const BookRecord& record = state_.RecordBuffer;
    // A record that no longer matches its row means the table is out of date. The check stands
    // ahead of the first change to a box, so the exception leaves nothing half filled.
    if (!StillShows(row, record))
        throw BookChanged();
    // Kept by value, because RecordBuffer is overwritten by later commands and BookReopened needs
    // the old contents to find the contact again.
    shown_ = record;
    // A group byte outside the selector's entries leaves no entry chosen.
    form_.CB_gruppi->setCurrentIndex(record.Group >= 0 && record.Group < form_.CB_gruppi->count() ? record.Group : -1);
    ForEachMainField(record, [this](int i, const auto& field) {
        MainFields[static_cast<std::size_t>(i)]->setText(ScreenText(field.View()));
    });
    const ExtraFieldTexts extra = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        ExtraFields[i]->SetCaption(ScreenText(extra.Captions[i]));
        ExtraFields[i]->setText(ScreenText(extra.Values[i]));
    }
    // The last number in use is one below NextRecordNo: record 5 with NextRecordNo at 13 reads
    // 5/12.
    l_num->setText(Counter(row.RecordNo, state_.NextRecordNo - 1u));
    l_num->adjustSize();
    SetTarget(Target::Existing, &row);
}

// Target, row and generation are set together here, so that TargetStillThere never compares a row
// with the generation of an earlier target.
void RecordEditor::SetTarget(Target target, ContactRow* row)
{
    EditTarget = target;
    EditRow = row;
    targetGeneration_ = table_.Generation();
}

bool RecordEditor::TargetStillThere() const
{
    // The generation is compared before the row is looked up, so a pointer from a cleared table is
    // not used. This ends an Append target too, although it has no row.
    if (EditTarget == Target::None || table_.Generation() != targetGeneration_)
        return false;
    return EditTarget == Target::Append || table_.IndexOf(EditRow) >= 0;
}

// The index is remembered because the focus then moves on to l_didascalia and its button, and
// ApplyCaption must still know which box is meant.
void RecordEditor::ExtraFieldFocused(int index)
{
    CaptionIndex = index;
    l_didascalia->setText(ExtraFields[static_cast<std::size_t>(index)]->Caption());
}

// Changes the caption on screen only; it reaches the book when Save packs the captions with the
// values.
void RecordEditor::ApplyCaption() { ExtraFields[static_cast<std::size_t>(CaptionIndex)]->SetCaption(l_didascalia->text()); }

ExtraFieldTexts RecordEditor::ExtraFieldsShown() const
{
    ExtraFieldTexts extra;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        extra.Captions[i] = BookText(ExtraFields[i]->Caption());
        extra.Values[i] = BookText(ExtraFields[i]->text());
    }
    return extra;
}

// An empty surname, characters that do not fit or extra texts that are too long leave the window
// open for correction. A target that has ended hides it instead, with nothing written.
void RecordEditor::Save()
{
    if (L_cognome->text().isEmpty()) {
        prompts_.Message(QString::fromUtf8("Il cognome è un campo obbligatorio"));
        return;
    }
    if (!TargetStillThere()) {
        SetTarget(Target::None, nullptr);
        form_.hide();
        return;
    }
    // Texts that would be collapsed to "?" or cut away unseen: the editor stays open instead.
    if (!AllTextsFit())
        return;
    const ExtraFieldTexts extra = ExtraFieldsShown();
    // Measured on the unpacked texts, so that a surplus is refused here before anything is packed
    // or assigned.
    if (PackedLength(extra.Values) > decltype(BookRecord::PackedValues)::Capacity) {
        prompts_.Message(QStringLiteral("Dati troppo lunghi - max 250 caratteri nelle righe azzurre"));
        return;
    }

    BookRecord record {};
    // With no entry chosen currentIndex() is -1, which is stored as group 0.
    record.Group = static_cast<std::int8_t>(std::max(0, form_.CB_gruppi->currentIndex()));
    ForEachMainField(record, [this](int i, auto& field) {
        field.Assign(BookText(MainFields[static_cast<std::size_t>(i)]->text()));
    });
    const PackedExtraFields packed = PackExtraFields(extra);
    // Unlike values that are too long, captions over the capacity bring up a message but do not
    // stop the save.
    if (packed.Captions.size() > decltype(BookRecord::PackedCaptions)::Capacity)
        prompts_.Message(QStringLiteral("Didascalie troppo lunghe - max 75 caratteri totali"));
    record.PackedCaptions.Assign(packed.Captions);
    record.PackedValues.Assign(packed.Values);

    state_.RecordBuffer = record;
    try {
        // The record itself travels in state_.RecordBuffer, filled just above; a null row stands
        // for a new contact.
        CommitRecord(state_, table_, EditTarget == Target::Existing ? EditRow : nullptr, CommitMode::Write);
    } catch (const BookChanged&) {
        // Nothing was written: the editor stays open with its texts, to be saved into the book
        // read anew (BookReopened).
        throw;
    } catch (...) {
        // Any other failure closes the editor and ends its target before the caller sees the
        // exception, so the same save cannot be repeated from this window.
        Cancel();
        throw;
    }
    Cancel();
}

// Stops at the first text that does not fit, so at most one message shows per save. The captions
// of the extra fields are checked as well, since they are stored with the contact; those of the
// main fields are fixed.
bool RecordEditor::AllTextsFit() const
{
    const auto fits = [this](const QString& field, const QString& text) {
        const std::string outside = OutsideWindows1252(text.toStdString());
        if (!outside.empty())
            prompts_.Message(QStringLiteral("Caratteri non ammessi nel campo %1: %2")
                                 .arg(field, QString::fromStdString(outside)));
        return outside.empty();
    };
    for (const LabelledEdit* box : MainFields) {
        if (!fits(box->Caption(), box->text()))
            return false;
    }
    for (const LabelledEdit* box : ExtraFields) {
        if (!fits(box->Caption(), box->Caption()) || !fits(box->Caption(), box->text()))
            return false;
    }
    return true;
}

void RecordEditor::BookReopened()
{
    if (EditTarget == Target::None || !isVisible())
        return;
    // The contact being changed is looked for anew, since its record number may have moved;
    // when it is gone, the texts make a new contact.
    ContactRow* row = nullptr;
    if (EditTarget == Target::Existing) {
        // The 0 only fills the place of the record number, since the search goes by the contact's
        // contents. Among equal contacts the first in table order is taken.
        const ContactRow shown = RowFromRecord(shown_, 0);
        for (int i = 0; i < table_.Count() && !row; ++i) {
            if (ContactTable::SameContact(table_.Row(i), shown))
                row = &table_.Row(i);
        }
    }
    // Needed even when the kind of target stays the same: it takes over the table's present
    // generation, without which the next Save would find its target ended and hide the window.
    SetTarget(row ? Target::Existing : Target::Append, row);
    const std::uint16_t number = row ? row->RecordNo : state_.NextRecordNo;
    l_num->setText(Counter(number, row ? state_.NextRecordNo - 1u : state_.NextRecordNo));
    l_num->adjustSize();
}

void RecordEditor::Cancel()
{
    // After this the target is None, so a later BookReopened leaves the closed editor alone.
    form_.hide();
    SetTarget(Target::None, nullptr);
}
