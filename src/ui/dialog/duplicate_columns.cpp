/*
 * Builds two grids for one group of contacts: a row of radio buttons choosing the contact to keep,
 * then one row per entry of a fixed field table. Each field brings a function that reads its text
 * from a record and one that turns the text into a comparison form; the first gives what is
 * displayed, the second decides only whether the row is marked as differing. Captions and contacts
 * are separate widgets, so the row heights are evened out last, once every cell exists.
 */
#include "ui/dialog/duplicate_columns.h"

#include "base/extra_fields.h"
#include "book/merge_contacts.h"
#include "table/duplicate_keys.h"
#include "ui/widgets/screen_text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Prefixed to a caption and decoded with fromUtf8, so the narrow literal has to be compiled as
// UTF-8.
constexpr char DifferMark[] = "\u2260 ";

// A field as a row shows it: its caption, its text in a record, the form in which two texts are
// the same.
struct FieldRow {
    const char* Caption;
    std::function<std::string(const BookRecord&)> Text;
    std::function<std::string(const std::string&)> Same;
};

// The extra fields that hold a text, one "Caption: text" a line.
std::string ExtraLines(const BookRecord& r)
{
    const ExtraFieldTexts extra = UnpackExtraFields(r.PackedCaptions.View(), r.PackedValues.View());
    std::string lines;
    for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
        // A field with a caption but no value is left out, so a difference in such captions alone
        // does not mark the row.
        if (extra.Values[i].empty())
            continue;
        if (!lines.empty())
            lines += '\n';
        lines += extra.Captions[i] + ": " + extra.Values[i];
    }
    return lines;
}

// The extra lines in one order, so that the same fields in other slots are the same.
std::string SortedLines(const std::string& lines)
{
    QStringList list = ScreenText(lines).split(QLatin1Char('\n'));
    list.sort();
    return BookText(list.join(QLatin1Char('\n')));
}

// Built on the first call and shared afterwards; the order here is the order of the rows on
// screen.
const std::vector<FieldRow>& FieldRows()
{
    static const std::vector<FieldRow> rows = {
        { "Cognome", [](const BookRecord& r) { return r.Surname.Str(); }, FoldedName },
        { "Nome", [](const BookRecord& r) { return r.FirstName.Str(); }, FoldedName },
        { "Telefono", [](const BookRecord& r) { return r.Phone.Str(); }, NumberForm },
        { "Cellulare", [](const BookRecord& r) { return r.Mobile.Str(); }, NumberForm },
        { "Fax", [](const BookRecord& r) { return r.Fax.Str(); }, NumberForm },
        { "Mail", [](const BookRecord& r) { return r.Mail.Str(); }, MailForm },
        { "Altri campi", ExtraLines, SortedLines },
    };
    return rows;
}

QLabel* Cell(const QString& text, bool bold)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText); // a contact's text is never markup
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    // Text can be copied with the mouse, but the cell does not become a stop for the Tab key.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Needs at least one contact, because the first one's text is what the others are compared with.
void AddFieldRow(QGridLayout* captions, QGridLayout* grid, int at, const FieldRow& field,
    const std::vector<GroupContact>& contacts)
{
    std::vector<std::string> texts;
    for (const GroupContact& c : contacts)
        texts.push_back(field.Text(*c.Record));
    const std::string first = field.Same(texts.front());
    // The comparison forms are compared, not the displayed texts: two phone numbers with the same
    // NumberForm stay unmarked even if written differently. One contact unlike the first marks the
    // whole row.
    const bool differ = std::any_of(
        texts.begin(), texts.end(), [&](const std::string& text) { return field.Same(text) != first; });
    const QString caption = QString::fromUtf8(field.Caption);
    QLabel* title = Cell(differ ? QString::fromUtf8(DifferMark) + caption : caption, true);
    title->setAccessibleName(differ ? caption + QStringLiteral(", diverso") : caption);
    captions->addWidget(title, at, 0);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const QString text = ScreenText(texts[i]);
        QLabel* cell = Cell(text, differ);
        // The four texts go in with a single arg call, so a "%1" inside a contact's own text is
        // not taken for a placeholder. An empty, differing phone reads "Telefono di", the name,
        // then ", diverso: vuoto".
        cell->setAccessibleName(QStringLiteral("%1 di %2%3: %4")
                                    .arg(caption, QString::fromStdString(ContactName(*contacts[i].Record)),
                                        differ ? QStringLiteral(", diverso") : QString(),
                                        text.isEmpty() ? QStringLiteral("vuoto") : text));
        grid->addWidget(cell, at, static_cast<int>(i));
    }
}

// Both grids get the same top margin here; with different ones their rows would not line up even
// at equal heights.
QGridLayout* Grid(QWidget* on)
{
    auto* grid = new QGridLayout(on);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(14);
    return grid;
}

// Each row of both grids as high as its highest cell in either.
void EvenRows(QGridLayout* captions, QGridLayout* grid, int rows)
{
    // With a caption 16 pixels high and a contact cell of 48 in the same row, both grids get a
    // minimum of 48 for that row.
    for (int r = 0; r < rows; ++r) {
        int height = 0;
        for (QGridLayout* g : { captions, grid })
            for (int c = 0; c < g->columnCount(); ++c)
                if (const QLayoutItem* item = g->itemAtPosition(r, c))
                    height = std::max(height, item->sizeHint().height());
        captions->setRowMinimumHeight(r, height);
        grid->setRowMinimumHeight(r, height);
    }
    // The empty row after the last takes up spare height, which would otherwise be spread over the
    // rows and pull the two grids out of step.
    captions->setRowStretch(rows, 1);
    grid->setRowStretch(rows, 1);
}

} // namespace

ContactGrid ContactColumns(const std::vector<GroupContact>& contacts, std::size_t keep, QButtonGroup* choice,
    std::vector<QRadioButton*>& choices)
{
    // Both widgets are made without a parent and pass to the caller; the cells belong to them
    // through their layouts and go when they are deleted.
    const ContactGrid made { new QWidget, new QWidget };
    QGridLayout* captions = Grid(made.Captions);
    QGridLayout* grid = Grid(made.Contacts);
    // The preceding group's buttons still exist at this point and hold ids from 0 up, the same ids
    // the new ones get below. They leave the group first, so that an id stands for one button.
    for (QAbstractButton* old : choice->buttons())
        choice->removeButton(old);
    choices.clear();
    QLabel* keepCaption = Cell(QStringLiteral("Da tenere"), true);
    keepCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // beside the choices' middle
    captions->addWidget(keepCaption, 0, 0);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        auto* keepThis = new QRadioButton(QStringLiteral("Record %1").arg(contacts[i].RecordNo));
        keepThis->setAccessibleName(QStringLiteral("Tenere %1, record %2")
                                        .arg(QString::fromStdString(ContactName(*contacts[i].Record)))
                                        .arg(contacts[i].RecordNo));
        // Checked before it joins the button group, so the group sends no buttonToggled for the
        // default choice while the column is not yet in a scroll area.
        keepThis->setChecked(i == keep);
        // The id is the contact's index in contacts; DuplicatePanel::Merge uses it to find the
        // record number.
        choice->addButton(keepThis, static_cast<int>(i));
        choices.push_back(keepThis);
        grid->addWidget(keepThis, 0, static_cast<int>(i));
    }
    int row = 1;
    for (const FieldRow& field : FieldRows())
        AddFieldRow(captions, grid, row++, field, contacts);
    // Row 0 holds the choices and the seven fields take rows 1 to 7, so row is 8 here: the count
    // of rows and also the index of the empty one below them.
    EvenRows(captions, grid, row);
    // The unused column after the last contact absorbs spare width and keeps the contacts together
    // on the left.
    grid->setColumnStretch(static_cast<int>(contacts.size()), 1);
    return made;
}
