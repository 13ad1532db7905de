/*
 * Shows the rows of a ContactTable in a Qt view without copying them: data() reads a row each time
 * the view asks. Changes come the other way, as paired observer calls before and after the table
 * alters, and each pair is turned into the begin and end steps that Qt demands. The Selected flag
 * of a row and the view's selection are kept equal: selection changes are written into the flags,
 * and after a reset the flags rebuild the selection. Across a reorder, persistent indexes are
 * carried over by the address of their row.
 */
#include "ui/main_window/contact_model.h"

#include "store/book_state.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/screen_text.h"

#include <QItemSelectionModel>
#include <QPixmap>

#include <unordered_map>

namespace {

struct Column {
    const char* caption;
    int width;
};

constexpr Column Columns[ContactModel::ColumnCount] = {
    { "Cognome", 150 },
    { "Nome", 150 },
    { "Telefono ", 120 },
    { "Cellulare", 120 },
    { "Fax", 100 },
    { "Indirizzo mail", 200 },
    { "Mail", 50 },
};

// A row without a group picture keeps the picture's room, so that its text lines up with the others.
const QIcon& NoPicture()
{
    // Built on the first call and then shared. A QPixmap needs the running GUI application, so
    // this cannot be a constant made at program start.
    static const QIcon blank = [] {
        QPixmap room(24, 24);
        room.fill(Qt::transparent);
        return QIcon(room);
    }();
    return blank;
}

} // namespace

ContactModel::ContactModel(ContactTable& table, const BookState& state, QObject* parent)
    : QAbstractTableModel(parent)
    , table_(table)
    , state_(state)
{
    // The table holds a plain pointer to this model until the destructor clears it, so the table
    // must outlive the model.
    table_.SetObserver(this);
}

ContactModel::~ContactModel()
{
    table_.SetObserver(nullptr);
}

void ContactModel::FollowSelection(QItemSelectionModel* selection)
{
    // Null until this call; SelectFlaggedRows does nothing before then.
    selection_ = selection;
    connect(selection, &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            MarkRows(deselected, false);
            MarkRows(selected, true);
        });
}

void ContactModel::MarkRows(const QItemSelection& ranges, bool selected)
{
    for (const QItemSelectionRange& range : ranges) {
        // A range can reach past the rows the table still has. With 5 rows, the range 3 to 7 marks
        // rows 3 and 4.
        const int last = std::min(range.bottom(), table_.Count() - 1);
        for (int r = range.top(); r <= last; ++r)
            table_.Row(r).Selected = selected;
    }
}

// A reset drops the view's selection; the rows that are still flagged get it back, so that the
// screen and the commands agree.
void ContactModel::SelectFlaggedRows()
{
    if (!selection_)
        return;
    QItemSelection flagged;
    const int n = table_.Count();
    for (int r = 0; r < n;) {
        if (!table_.Row(r).Selected) {
            ++r;
            continue;
        }
        // Neighbouring flagged rows become one range: flags on rows 2, 3, 4 and 7 give the ranges
        // 2 to 4 and 7 to 7.
        const int first = r;
        while (r < n && table_.Row(r).Selected)
            ++r;
        flagged.select(index(first, 0), index(r - 1, ColumnCount - 1));
    }
    // Select adds to the selection and clears nothing. The signal it causes sets flags that are
    // already set.
    if (!flagged.isEmpty())
        selection_->select(flagged, QItemSelectionModel::Select);
}

int ContactModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : table_.Count();
}

int ContactModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContactModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= table_.Count() || index.column() >= ColumnCount)
        return {};
    const ContactRow& row = table_.Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return ScreenText(ColumnText(row, index.column()));
    case Qt::DecorationRole:
        if (index.column() != 0)
            return {};
        return row.Picture >= 0 && row.Picture < GroupPictureCount ? GroupPicture(row.Picture) : NoPicture();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return index.column() == 0 ? PictureText(row.Picture) : QVariant();
    default:
        return {};
    }
}

QString ContactModel::PictureText(int picture) const
{
    if (picture == TrashGroup)
        return QStringLiteral("Cestino");
    if (picture == FoundImage)
        return QStringLiteral("Trovato");
    // The trash and the found mark have returned above, so what passes here is an index below
    // TrashGroup into the group names.
    if (picture < 0 || picture > TrashGroup)
        return {};
    return ScreenText(state_.GroupNames[static_cast<std::size_t>(picture)]).trimmed();
}

QVariant ContactModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(Columns[section].caption);
}

Qt::ItemFlags ContactModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int ContactModel::ColumnWidth(int column)
{
    // The column is not checked; it must lie between 0 and ColumnCount - 1.
    return Columns[column].width;
}

void ContactModel::RowsAboutToBeAppended(int first, int last)
{
    beginInsertRows({}, first, last);
}

void ContactModel::RowsAppended()
{
    endInsertRows();
}

void ContactModel::RowsAboutToBeRemoved(int first, int last)
{
    beginRemoveRows({}, first, last);
}

void ContactModel::RowsRemoved()
{
    endRemoveRows();
}

void ContactModel::AboutToReset()
{
    beginResetModel();
}

void ContactModel::Reset()
{
    endResetModel();
    // Must follow endResetModel, where the selection model empties itself without sending
    // selectionChanged. That silence is why the flags outlive the reset.
    SelectFlaggedRows();
}

void ContactModel::AboutToReorder()
{
    // Must come before the list is taken: the selection model answers this signal by making
    // persistent indexes of its own, which have to be carried over too.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    reorderFrom_ = persistentIndexList();
    reorderRows_.clear();
    reorderRows_.reserve(static_cast<std::size_t>(reorderFrom_.size()));
    // The address identifies the row, so reordering must leave each ContactRow where it is in
    // memory and change only its position in the table.
    for (const QModelIndex& i : reorderFrom_)
        reorderRows_.push_back(&table_.Row(i.row()));
}

void ContactModel::Reordered()
{
    std::unordered_map<const ContactRow*, int> rowAt;
    rowAt.reserve(reorderRows_.size());
    // Indexes in several columns of one row share one entry. A row not found again keeps -1, for
    // which index() gives an invalid index.
    for (const ContactRow* row : reorderRows_)
        rowAt.emplace(row, -1);
    for (int r = 0; r < table_.Count(); ++r) {
        const auto it = rowAt.find(&table_.Row(r));
        if (it != rowAt.end())
            it->second = r;
    }
    QModelIndexList to;
    to.reserve(reorderFrom_.size());
    // Only the row changes: if the row at 5 is now at 2, the index (5, 3) becomes (2, 3).
    for (qsizetype i = 0; i < reorderFrom_.size(); ++i)
        to << index(rowAt[reorderRows_[static_cast<std::size_t>(i)]], reorderFrom_[i].column());
    changePersistentIndexList(reorderFrom_, to);
    reorderFrom_.clear();
    reorderRows_.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ContactModel::RowChanged(int index)
{
    // Reports the whole row, with no list of roles, so the view asks anew for texts, picture and
    // tooltip alike.
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

void ContactModel::MakeVisible(int index)
{
    emit makeVisibleRequested(this->index(index, 0));
}
