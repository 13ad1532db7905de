/*
 * Takes the user through the groups of duplicate contacts found in the open book, one at a time.
 * Open searches and shows the first group; merging, skipping or keeping apart ends in Next, which
 * shows the following group or closes the panel with a closing message. The groups hold record
 * numbers, not rows, and are tied to the table generation noted at the search. Merge and KeepApart
 * compare that generation before they act, and search again if the book was read anew meanwhile.
 */
#include "ui/dialog/duplicate_panel.h"

#include "base/count_words.h"
#include "book/distinct_pairs.h"
#include "book/merge_contacts.h"
#include "table/contact_table.h"
#include "ui/dialog/duplicate_columns.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/keyboard.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QString ReasonText(unsigned reasons)
{
    QStringList names;
    // The names are string views, which need not end in a zero, so the length is passed along. Two
    // names A and B give "In comune: A, B".
    for (const std::string_view name : ReasonNames(reasons))
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return QStringLiteral("In comune: ") + names.join(QStringLiteral(", "));
}

} // namespace

DuplicatePanel::DuplicatePanel(const PanelWindow& window, BookState& state, ContactTable& table,
    Prompts& prompts, std::function<TrashView()> trashOption, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , state_(state)
    , table_(table)
    , prompts_(prompts)
    , trashOption_(std::move(trashOption))
{
    // The widgets are made without a parent; the layouts below hand them over to the panel.
    counter = new QLabel;
    counter->setObjectName(QStringLiteral("duplicateCounter"));
    counter->setFont(BoldWindowFont());
    reasons = new QLabel;
    reasons->setObjectName(QStringLiteral("duplicateReasons"));
    contactColumns = new QScrollArea;
    contactColumns->setObjectName(QStringLiteral("duplicateColumns"));
    contactColumns->setWidgetResizable(true);
    contactColumns->setFocusPolicy(Qt::NoFocus);
    contactColumns->setFrameShape(QFrame::NoFrame);
    // No vertical bar is needed here, since ShowGroup fixes the height to that of the whole
    // contents; the outer area does the vertical scrolling.
    contactColumns->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Empty until the first ShowGroup, which needs a widget in this place of the layout to
    // replace.
    fieldCaptions = new QWidget;
    // One button group serves every group of contacts: ContactColumns changes its buttons, while
    // the connection below is made once.
    keepChoice_ = new QButtonGroup(this);
    // A column chosen with the arrow keys scrolls into view.
    connect(keepChoice_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* button, bool checked) {
        // A change of choice signals twice, for the button left and for the one chosen; only the
        // latter is to be brought into view.
        if (checked)
            contactColumns->ensureWidgetVisible(button);
    });

    mergeButton = Button(QStringLiteral("Unisci"), &DuplicatePanel::Merge);
    skipButton = Button(QStringLiteral("Salta"), &DuplicatePanel::Skip);
    keepApartButton = Button(QStringLiteral("Non sono doppioni"), &DuplicatePanel::KeepApart);
    closeButton = Button(QStringLiteral("Chiudi"), &DuplicatePanel::Close);

    auto* top = new QHBoxLayout;
    top->addWidget(counter);
    top->addStretch(1);
    top->addWidget(reasons);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { mergeButton, skipButton, keepApartButton })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The captions and the contacts scroll up and down together, the contacts alone sideways.
    auto* fields = new QScrollArea;
    fields->setWidgetResizable(true);
    fields->setFocusPolicy(Qt::NoFocus);
    fields->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* both = new QWidget;
    middle_ = new QHBoxLayout(both);
    middle_->setContentsMargins(0, 0, 0, 0);
    middle_->setSpacing(0);
    middle_->addWidget(fieldCaptions, 0, Qt::AlignTop);
    middle_->addWidget(contactColumns, 1, Qt::AlignTop);
    fields->setWidget(both);
    layout->addWidget(fields, 1);
    layout->addLayout(buttons);
}

QPushButton* DuplicatePanel::Button(const QString& text, void (DuplicatePanel::*command)())
{
    auto* button = new QPushButton(text);
    // Return presses the focused button, as Space does.
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, PanelCommand(window_, this, command));
    return button;
}

void DuplicatePanel::Open()
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    groups_ = FindBookDuplicates(state_, table_);
    // Noted together with the groups, as their record numbers are relied on only while the table
    // stays at this generation.
    generation_ = table_.Generation();
    // A repeated search also begins again at the first group and forgets the earlier skips.
    current_ = 0;
    skipped_ = 0;
    if (groups_.empty()) {
        prompts_.Message(QStringLiteral("Nessun doppione trovato"));
        return;
    }
    window_.Show(this);
    ShowGroup();
}

// Needs current_ to be a valid index into groups_. Builds the columns for that group and puts them
// in place of the previous ones.
void DuplicatePanel::ShowGroup()
{
    const DuplicateGroup& group = groups_[current_];
    counter->setText(QStringLiteral("Gruppo %1 di %2").arg(current_ + 1).arg(groups_.size()));
    reasons->setText(ReasonText(group.Reasons));
    // Kept in a member because contacts below points into it. The records have to come in the
    // order of group.Records, as the two are paired by position.
    shown_ = ReadContacts(state_, table_, group.Records);
    std::vector<GroupContact> contacts;
    // Filled counts of 3, 5 and 5 give keep = 1, since a later contact must have strictly more. If
    // no contact has a filled field, the first stays chosen.
    std::size_t keep = 0, keepFilled = 0;
    for (const BookRecord& record : shown_) {
        // The fullest contact by default; of equals, the first.
        if (const std::size_t filled = FilledFields(record); filled > keepFilled) {
            keep = contacts.size();
            keepFilled = filled;
        }
        // The size before the insertion is the index of the current record, which picks its number
        // from the group.
        contacts.push_back({ group.Records[contacts.size()], &record });
    }
    // Called before the old columns are deleted, because it takes their buttons out of
    // keepChoice_.
    const ContactGrid grid = ContactColumns(contacts, keep, keepChoice_, keepChoices);
    // takeWidget gives up ownership, so the old contacts are deleted here; on the first call there
    // are none and it returns null.
    delete contactColumns->takeWidget();
    contactColumns->setWidget(grid.Contacts);
    // replaceWidget returns the layout item of the old captions, not the widget. The item and the
    // widget are therefore deleted separately.
    delete middle_->replaceWidget(fieldCaptions, grid.Captions);
    delete fieldCaptions;
    fieldCaptions = grid.Captions;
    // Room for the horizontal bar is added even when it is not showing, so that its appearance
    // does not cover the last row: contents of 200 and a bar of 15 make 215.
    contactColumns->setFixedHeight(
        grid.Contacts->sizeHint().height() + contactColumns->horizontalScrollBar()->sizeHint().height());
    OrderTabs();
    keepChoices[keep]->setFocus();
}

// Run for each group, since its radio buttons are new. The choices come first, then the buttons
// from left to right.
void DuplicatePanel::OrderTabs()
{
    OneTabStop({ keepChoices.begin(), keepChoices.end() });
    std::vector<QWidget*> order(keepChoices.begin(), keepChoices.end());
    order.insert(order.end(), { mergeButton, skipButton, keepApartButton, closeButton });
    ChainTabs(order);
}

// On false, Open has run again and may have replaced groups_ and current_, so the caller must stop
// without acting on the group it was asked about.
bool DuplicatePanel::GroupsStillThere()
{
    if (table_.Generation() == generation_)
        return true;
    prompts_.Message(QStringLiteral("La rubrica è stata riletta: i doppioni vengono cercati di nuovo"));
    Open();
    return false;
}

void DuplicatePanel::Merge()
{
    if (!GroupsStillThere())
        return;
    // A reference into groups_, hence taken only after the check above, which can assign groups_
    // anew.
    const std::vector<std::uint16_t>& numbers = groups_[current_].Records;
    // The checked id is an index: id 1 in a group of records 4 and 9 keeps 9. With nothing checked
    // the id is -1, and the first contact is kept.
    const std::uint16_t kept = numbers[static_cast<std::size_t>(std::max(0, keepChoice_->checkedId()))];
    ContactRow* keep = table_.RowOfRecord(kept);
    // In the order of their records, whatever the table's sort.
    std::vector<ContactRow*> others;
    for (const std::uint16_t n : numbers)
        if (n != kept)
            others.push_back(table_.RowOfRecord(n));
    // A record no longer in the table has a null row. This is tested before MergeContacts, so the
    // error leaves the book as it was.
    if (!keep || std::find(others.begin(), others.end(), nullptr) != others.end())
        throw RunError("Unione non fatta: un contatto del gruppo non è più nella tabella");
    // The trash option is asked for at each merge, so it follows the setting of that moment and
    // not the one at construction.
    MergeContacts(state_, table_, *keep, others, trashOption_());
    {
        // Told as one reset, after which the view selects the flagged rows.
        TableBatch batch(table_);
        // Clears earlier selections, so that the kept contact alone is selected afterwards.
        for (int i = 0; i < table_.Count(); ++i)
            table_.Row(i).Selected = false;
        keep->Selected = true;
    }
    // The batch has ended with its block, so the view has been told of the reset before it
    // scrolls; the position is looked up now from the row itself.
    table_.MakeVisible(table_.IndexOf(keep));
    Next();
}

void DuplicatePanel::Skip()
{
    // Counted for the closing message only; the book is not changed.
    ++skipped_;
    Next();
}

void DuplicatePanel::KeepApart()
{
    if (!GroupsStillThere())
        return;
    // Read again: the pair is the contacts as they are now.
    ::KeepApart(state_, ReadContacts(state_, table_, groups_[current_].Records));
    Next();
}

void DuplicatePanel::Next()
{
    // With three groups, leaving the last raises current_ from 2 to 3, which is no longer an
    // index, and the panel closes.
    if (++current_ < groups_.size()) {
        ShowGroup();
        return;
    }
    // The panel closes before the message, which differs if groups were skipped, as those are
    // still unresolved.
    Close();
    if (skipped_ == 0) {
        prompts_.Message(QStringLiteral("Non ci sono altri doppioni"));
        return;
    }
    const std::string skipped
        = CountText(static_cast<long long>(skipped_), "saltato", "saltati", Digits::Grouped);
    prompts_.Message(QStringLiteral("Nessun altro gruppo da vedere; ") + QString::fromStdString(skipped));
}

void DuplicatePanel::Close()
{
    window_.Close();
}
