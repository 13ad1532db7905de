#include "ui/dialog/record_editor.h"

#include "base/windows1252.h"
#include "book/commit.h"
#include "book/record_rows.h"
#include "book/typed_record.h"
#include "store/book_command.h"
#include "store/book_files.h"
#include "table/contact_table.h"
#include "ui/dialog/number_fields.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/default_button.h"
#include "ui/widgets/look.h"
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

// In the order of MainFields and of ForEachMainField. Surname, first name and mail take more
// than is stored; the surplus is cut silently on saving.
const FieldPlace MainFieldPlaces[MainFieldCount] = {
    { "L_cognome", "Cognome", { 8, 72, 177, BoxHeight }, 20 },
    { "L_nome", "Nome", { 192, 72, 177, BoxHeight }, 20 },
    { "L_tel", "Telefono", { 384, 72, 185, BoxHeight }, 15 },
    { "L_cel", "Cellulare", { 8, 120, 161, BoxHeight }, 12 },
    { "L_fax", "Fax", { 176, 120, 161, BoxHeight }, 15 },
    { "L_mail", "Mail", { 344, 120, 233, BoxHeight }, 60 },
};

// The object names are the ones tests and screen readers know, so "Fax 2" stays L_tel4.
const FieldPlace ExtraFieldPlaces[ExtraFieldCount] = {
    { "L_tel2", "Telefono 2", { 16, 184, 161, BoxHeight }, NoEntryLimit },
    { "L_tel3", "Telefono 3", { 184, 184, 161, BoxHeight }, NoEntryLimit },
    { "L_tel4", "Fax 2", { 352, 184, 161, BoxHeight }, NoEntryLimit },
    { "L_tel5", "Cellulare 2", { 16, 240, 161, BoxHeight }, NoEntryLimit },
    { "L_mail2", "Mail2", { 184, 240, 329, BoxHeight }, NoEntryLimit },
    { "L_note", "Note", { 16, 288, 553, BoxHeight }, NoEntryLimit },
};

LabelledEdit* Field(const FieldPlace& place, QWidget* parent, const QString& style)
{
    auto* box = new LabelledEdit(place.name, QString::fromLatin1(place.caption), place.limit, parent);
    box->Place(place.box);
    box->setFont(BoldFormFont());
    box->setStyleSheet(style);
    return box;
}

QString Counter(unsigned shown, unsigned last)
{
    return QStringLiteral("%1/%2").arg(shown).arg(last);
}

} // namespace

RecordEditor::RecordEditor(const PanelWindow& window, BookState& state, ContactTable& table, Prompts& prompts,
    const CommandHandler& vari, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , state_(state)
    , table_(table)
    , prompts_(prompts)
{
    setAutoFillBackground(true);
    QPalette panel = palette();
    panel.setColor(QPalette::Window, clGradientInactiveCaption.underBlack);
    setPalette(panel);

    // Made in tab order.
    BuildMainFields();
    // The extra fields and their captions are stored one after the other, each ended by "|": a
    // "|" typed into one would split it, and the last field would be lost at the next save.
    noBar_ = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), this);
    BuildExtraFields(vari);

    l_didascalia = new LabelledEdit("l_didascalia", QStringLiteral("Didascalia"), NoEntryLimit, this);
    l_didascalia->setValidator(noBar_);
    l_didascalia->Place({ 72, 336, 185, BoxHeight }, LabelledEdit::Side::Left);

    cancelButton = PictureButton(
        this, "BitBtn1", QStringLiteral("cancel"), { 458, 331, 33, 33 }, DialogCommand::CancelContact, vari);
    cancelButton->setToolTip(QStringLiteral("Esce senza salvare i dati"));
    saveButton = PictureButton(
        this, "B_new_rec", QStringLiteral("save"), { 498, 331, 33, 33 }, DialogCommand::SaveContact, vari);
    saveButton->setToolTip(QStringLiteral("Esce e salva i dati"));
    saveButton->setFocusPolicy(Qt::ClickFocus);
    MakeDefaultButton(saveButton);

    l_num = new QLabel(QStringLiteral("n"), this);
    l_num->setObjectName(QStringLiteral("l_num"));
    l_num->setFont(BoldFont(13));
    l_num->setStyleSheet(QStringLiteral("color: %1;").arg(CounterGrey.name()));
    l_num->move(488, 24);
    l_num->adjustSize();

    applyCaptionButton = SpeedButton(this, "SpeedButton1", QStringLiteral("caption"),
        { 261, 336, 24, BoxHeight }, DialogCommand::ApplyCaption, vari);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(16, 154, 561, 2);
}

void RecordEditor::BuildMainFields()
{
    const QString red
        = QStringLiteral("QLineEdit { background: %1; color: white; }").arg(MainFieldRed.name());
    for (std::size_t i = 0; i < MainFieldCount; ++i)
        MainFields[i] = Field(MainFieldPlaces[i], this, red);
    L_cognome = MainFields[0];
    L_nome = MainFields[1];
    L_tel = MainFields[2];
    L_cel = MainFields[3];
    L_fax = MainFields[4];
    L_mail = MainFields[5];
    for (LabelledEdit* number : { L_tel, L_cel, L_fax })
        ExplainRefusedNumbers(number, number->Caption(), number->Limit(), prompts_);
}

void RecordEditor::BuildExtraFields(const CommandHandler& vari)
{
    const QString blue = QStringLiteral("QLineEdit { background: %1; color: black; }")
                             .arg(clGradientActiveCaption.underBlack.name());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        ExtraFields[i] = Field(ExtraFieldPlaces[i], this, blue);
        ExtraFields[i]->setValidator(noBar_);
        RouteFocus(
            ExtraFields[i], static_cast<int>(DialogCommand::FirstExtraFocused) + static_cast<int>(i), vari);
    }
}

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
    L_cognome->setFocus();
}

void RecordEditor::ShowNewContact()
{
    window_.GroupSelector()->setCurrentIndex(0);
    for (LabelledEdit* box : MainFields)
        box->clear();
    for (LabelledEdit* box : ExtraFields)
        box->clear();
    l_num->setText(Counter(state_.NextRecordNo, state_.NextRecordNo));
    l_num->adjustSize();
    SetTarget(Target::Append, nullptr);
}

void RecordEditor::ShowContact(ContactRow& row)
{
    {
        const BookCommand command(state_, LockKind::Shared);
        BookFile file(state_.BookFileName);
        ReadShownRecord(file, row, state_.RecordBuffer);
        file.Close();
    }
    const BookRecord& record = state_.RecordBuffer;
    shown_ = record;
    // A group byte outside the selector's entries leaves no entry chosen.
    window_.GroupSelector()->setCurrentIndex(
        record.Group >= 0 && record.Group < window_.GroupSelector()->count() ? record.Group : -1);
    ForEachMainField(record, [this](int i, const auto& field) {
        MainFields[static_cast<std::size_t>(i)]->setText(ScreenText(field.View()));
    });
    const ExtraFieldTexts extra = UnpackExtraFields(record.PackedCaptions.View(), record.PackedValues.View());
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        ExtraFields[i]->SetCaption(ScreenText(extra.Captions[i]));
        ExtraFields[i]->setText(ScreenText(extra.Values[i]));
    }
    // Long texts show their start, not their end.
    for (LabelledEdit* box : MainFields)
        box->home(false);
    for (LabelledEdit* box : ExtraFields)
        box->home(false);
    l_num->setText(Counter(row.RecordNo, state_.NextRecordNo - 1u));
    l_num->adjustSize();
    SetTarget(Target::Existing, &row);
}

void RecordEditor::SetTarget(Target target, ContactRow* row)
{
    EditTarget = target;
    EditRow = row;
    targetGeneration_ = table_.Generation();
}

bool RecordEditor::TargetStillThere() const
{
    if (EditTarget == Target::None || table_.Generation() != targetGeneration_)
        return false;
    return EditTarget == Target::Append || table_.IndexOf(EditRow) >= 0;
}

void RecordEditor::ExtraFieldFocused(int index)
{
    CaptionIndex = index;
    l_didascalia->setText(ExtraFields[static_cast<std::size_t>(index)]->Caption());
}

void RecordEditor::ApplyCaption()
{
    ExtraFields[static_cast<std::size_t>(CaptionIndex)]->SetCaption(l_didascalia->text());
}

ExtraFieldTexts RecordEditor::ExtraFieldsShown() const
{
    ExtraFieldTexts extra;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        extra.Captions[i] = BookText(ExtraFields[i]->Caption());
        extra.Values[i] = BookText(ExtraFields[i]->text());
    }
    return extra;
}

void RecordEditor::Save()
{
    if (L_cognome->text().isEmpty()) {
        prompts_.Message(QString::fromUtf8("Il cognome è un campo obbligatorio"));
        return;
    }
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

    typed.Group = std::max(0, window_.GroupSelector()->currentIndex());
    for (std::size_t i = 0; i < MainFieldCount; ++i)
        typed.MainFields[i] = BookText(MainFields[i]->text());
    const TypedRecord made = RecordFromTyped(typed);
    if (made.CaptionsCut)
        prompts_.Message(QStringLiteral("Didascalie troppo lunghe - max 75 caratteri totali"));

    state_.RecordBuffer = made.Record;
    try {
        CommitRecord(state_, table_, EditTarget == Target::Existing ? EditRow : nullptr, CommitMode::Write);
    } catch (const BookChanged&) {
        // Nothing was written: the editor stays open with its texts, to be saved into the book
        // read anew (BookReopened).
        throw;
    } catch (...) {
        Cancel();
        throw;
    }
    Cancel();
}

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
        const ContactKey shown = KeyOfRecord(shown_);
        for (int i = 0; i < table_.Count() && !row; ++i) {
            if (KeyOf(table_.Row(i)) == shown)
                row = &table_.Row(i);
        }
    }
    SetTarget(row ? Target::Existing : Target::Append, row);
    const std::uint16_t number = row ? row->RecordNo : state_.NextRecordNo;
    l_num->setText(Counter(number, row ? state_.NextRecordNo - 1u : state_.NextRecordNo));
    l_num->adjustSize();
}

void RecordEditor::Cancel()
{
    window_.Close();
    SetTarget(Target::None, nullptr);
}
