#include "table/contact_table.h"

#include <algorithm>
#include <utility>

TableBatch::TableBatch(ContactTable& table)
    : table_(table)
{
    table_.BeginUpdate();
}

TableBatch::~TableBatch()
{
    table_.EndUpdate();
}

ContactTable::ContactTable() = default;
ContactTable::~ContactTable() = default;

void ContactTable::BeginUpdate()
{
    if (updateDepth_++ == 0 && observer_)
        observer_->AboutToReset();
}

void ContactTable::EndUpdate()
{
    if (--updateDepth_ == 0 && observer_)
        observer_->Reset();
}

void ContactTable::Clear()
{
    const bool tell = observer_ && updateDepth_ == 0;
    if (tell)
        observer_->AboutToReset();
    rows_.clear();
    blocks_.clear();
    usedInLastBlock_ = 0;
    index_.reset();
    ++generation_;
    if (tell)
        observer_->Reset();
}

ContactRow* ContactTable::NewRow()
{
    constexpr std::size_t BlockRows = 4096;
    if (blocks_.empty() || usedInLastBlock_ == BlockRows) {
        blocks_.push_back(std::make_unique<ContactRow[]>(BlockRows));
        usedInLastBlock_ = 0;
    }
    return &blocks_.back()[usedInLastBlock_++];
}

ContactRow& ContactTable::AppendRow(ContactRow&& made)
{
    ContactRow* row = NewRow();
    *row = std::move(made);
    const int at = Count();
    const bool tell = observer_ && updateDepth_ == 0;
    if (tell)
        observer_->RowsAboutToBeAppended(at, at);
    rows_.push_back(row);
    IndexAdd(row);
    if (tell)
        observer_->RowsAppended();
    return *rows_.back();
}

void ContactTable::UpdateRow(ContactRow& row, const ContactRow& contact)
{
    IndexRemove(&row);
    row.Caption = contact.Caption;
    row.Picture = contact.Picture;
    row.SubItems = contact.SubItems;
    IndexAdd(&row);
    RowChanged(IndexOf(&row));
}

void ContactTable::RemoveRow(const ContactRow& row)
{
    const int at = IndexOf(&row);
    if (at < 0)
        return;
    const bool tell = observer_ && updateDepth_ == 0;
    if (tell)
        observer_->RowsAboutToBeRemoved(at, at);
    IndexRemove(&row);
    rows_.erase(rows_.begin() + at);
    if (tell)
        observer_->RowsRemoved();
}

void ContactTable::RemoveRows(const std::function<bool(const ContactRow&)>& remove)
{
    if (std::none_of(rows_.begin(), rows_.end(), [&](const auto& r) { return remove(*r); }))
        return;
    BeginUpdate();
    std::erase_if(rows_, [&](const ContactRow* r) {
        if (!remove(*r))
            return false;
        IndexRemove(r);
        return true;
    });
    EndUpdate();
}

int ContactTable::IndexOf(const ContactRow* row) const
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r == row; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

ContactRow* ContactTable::FirstSelected()
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->Selected; });
    return it == rows_.end() ? nullptr : *it;
}

int ContactTable::SelectedCount() const
{
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->Selected; }));
}

void ContactTable::Reorder(const std::vector<std::uint32_t>& order)
{
    const bool tell = observer_ && updateDepth_ == 0;
    if (tell)
        observer_->AboutToReorder();
    std::vector<ContactRow*> reordered;
    reordered.reserve(rows_.size());
    for (const std::uint32_t i : order)
        reordered.push_back(rows_[i]);
    rows_ = std::move(reordered);
    if (tell)
        observer_->Reordered();
}

void ContactTable::RowChanged(int i)
{
    if (i >= 0 && observer_ && updateDepth_ == 0)
        observer_->RowChanged(i);
}

void ContactTable::MakeVisible(int i)
{
    if (observer_ && i >= 0 && i < Count())
        observer_->MakeVisible(i);
}

std::size_t ContactTable::KeyHash(const ContactRow& row)
{
    std::size_t h = std::hash<std::string>{}(row.Caption);
    for (int i = 0; i < 5; ++i)
        h = h * 1099511628211ULL ^ std::hash<std::string>{}(row.SubItems[static_cast<std::size_t>(i)]);
    return h;
}

bool ContactTable::SameContact(const ContactRow& a, const ContactRow& b)
{
    return a.Caption == b.Caption && std::equal(a.SubItems.begin(), a.SubItems.begin() + 5, b.SubItems.begin());
}

bool ContactTable::HasEqual(const ContactRow& probe) const
{
    if (!index_) {
        index_ = std::make_unique<std::unordered_multimap<std::size_t, const ContactRow*>>();
        index_->reserve(rows_.size());
        for (const auto& r : rows_)
            index_->emplace(KeyHash(*r), r);
    }
    const auto [first, last] = index_->equal_range(KeyHash(probe));
    return std::any_of(first, last, [&](const auto& entry) { return SameContact(*entry.second, probe); });
}

void ContactTable::IndexAdd(const ContactRow* row)
{
    if (index_)
        index_->emplace(KeyHash(*row), row);
}

void ContactTable::IndexRemove(const ContactRow* row)
{
    if (!index_)
        return;
    const auto [first, last] = index_->equal_range(KeyHash(*row));
    for (auto it = first; it != last; ++it) {
        if (it->second == row) {
            index_->erase(it);
            return;
        }
    }
}
