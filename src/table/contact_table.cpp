/*
 * Keeps the display order as a vector of pointers to rows built in large mapped blocks, so that
 * sorting and removing move pointers only and a row's address holds until Clear. Changes to the
 * list of rows reach the observer as a call before and a call after; while an update is open they
 * are silent, and its outermost begin and end tell one reset instead. The key index does not exist
 * until HasEqual first asks for it, and from then on each path that adds, alters or removes a row
 * passes through IndexAdd or IndexRemove.
 */
#include "table/contact_table.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <sys/mman.h>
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
    // Updates nest: only the step from 0 to 1 is told, and in EndUpdate only the step back to 0.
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
    // Decided once, so that the call before and the call after come as a pair. Within an update
    // the enclosing reset covers this change.
    const bool tell = observer_ && updateDepth_ == 0;
    if (tell)
        observer_->AboutToReset();
    rows_.clear();
    blocks_.clear();
    usedInLastBlock_ = 0;
    // Dropped rather than emptied; the next HasEqual builds it from the rows there are then.
    index_.reset();
    ++generation_;
    if (tell)
        observer_->Reset();
}

// Gives back the whole block at once; no ContactRow destructor runs here.
void ContactTable::FreeBlock::operator()(ContactRow* rows) const
{
    ::munmap(rows, BlockBytes);
}

ContactRow* ContactTable::NewRow(const ContactRow& made)
{
    if (blocks_.empty() || usedInLastBlock_ == BlockRows) {
        blocks_.reserve(blocks_.size() + 1); // so that the block below is never left unowned
        // Straight from the system, not through malloc, whose heap does not give back blocks
        // aligned this way: a book opened again and again would grow it. Twice the size is
        // mapped so that an aligned block lies inside; the rest goes back at once.
        char* const mapped = static_cast<char*>(
            ::mmap(nullptr, 2 * BlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        // Bytes up to the next multiple of BlockBytes. Mapped at 5 MiB, with blocks of 2 MiB, lead
        // is 1 MiB: the block is 6 to 8 MiB and the last 1 MiB goes back. The outer remainder
        // turns a full block into 0 when the address is already aligned.
        const std::size_t lead
            = (BlockBytes - reinterpret_cast<std::uintptr_t>(mapped) % BlockBytes) % BlockBytes;
        if (lead > 0)
            ::munmap(mapped, lead);
        ::munmap(mapped + lead + BlockBytes, BlockBytes - lead);
        // A hint only: where the system has no huge pages the block is made of small ones.
        ::madvise(mapped + lead, BlockBytes, MADV_HUGEPAGE);
        blocks_.emplace_back(reinterpret_cast<ContactRow*>(mapped + lead));
        usedInLastBlock_ = 0;
    }
    // Made in place when first used: a row's memory is written once, not built empty first.
    ContactRow* row = std::construct_at(blocks_.back().get() + usedInLastBlock_, made);
    // Counted after the copy, so that a constructor that throws leaves the slot for the next row.
    ++usedInLastBlock_;
    return row;
}

ContactRow& ContactTable::AppendRow(const ContactRow& made)
{
    // Made before the observer hears of it: a failed mapping throws with no announcement left
    // open.
    ContactRow* row = NewRow(made);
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
    // The index sees the row leave with its old contents and come back with the new ones, so this
    // must precede the assignments.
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
    // A row that has already left the table is ignored. After removal its memory stays mapped
    // until Clear.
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
    // Asks first, so that a call that removes nothing causes no reset. Rows up to the first match
    // are asked twice, so remove must answer the same both times.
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

const ContactRow* ContactTable::RowOfRecord(std::uint16_t recordNo) const
{
    const auto it = std::find_if(
        rows_.begin(), rows_.end(), [recordNo](const auto& r) { return r->RecordNo == recordNo; });
    return it == rows_.end() ? nullptr : *it;
}

ContactRow* ContactTable::RowOfRecord(std::uint16_t recordNo)
{
    return const_cast<ContactRow*>(std::as_const(*this).RowOfRecord(recordNo));
}

ContactRow* ContactTable::FirstSelected()
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->Selected; });
    return it == rows_.end() ? nullptr : *it;
}

int ContactTable::SelectedCount() const
{
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->Selected; }));
}

void ContactTable::Reorder(const std::vector<std::uint32_t>& order)
{
    const bool tell = observer_ && updateDepth_ == 0;
    if (tell)
        observer_->AboutToReorder();
    // Built aside because rows_ is still being read: order 2, 0, 1 turns A, B, C into C, A, B. The
    // index needs no change, as the rows are the same.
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
    // Takes the -1 of IndexOf as nothing to tell.
    if (i >= 0 && observer_ && updateDepth_ == 0)
        observer_->RowChanged(i);
}

void ContactTable::MakeVisible(int i)
{
    if (observer_ && i >= 0 && i < Count())
        observer_->MakeVisible(i);
}

bool ContactTable::HasEqual(const ContactKey& key) const
{
    // Writes index_ although const, without a lock, so two threads must not make this call at
    // once.
    if (!index_) {
        index_ = std::make_unique<ContactIndex>(rows_.size());
        for (const ContactRow* r : rows_)
            index_->Add(r);
    }
    return index_->Has(key);
}

void ContactTable::IndexAdd(const ContactRow* row)
{
    if (index_)
        index_->Add(row);
}

void ContactTable::IndexRemove(const ContactRow* row)
{
    if (index_)
        index_->Remove(row);
}
