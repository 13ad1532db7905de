#pragma once

#include "table/contact_index.h"
#include "table/contact_row.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Told of every change, so that a view (the window's Qt model) can follow without a copy.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void RowsAboutToBeAppended(int first, int last) = 0;
    virtual void RowsAppended() = 0;
    virtual void RowsAboutToBeRemoved(int first, int last) = 0;
    virtual void RowsRemoved() = 0;
    // Clear, or a batch of changes between BeginUpdate and EndUpdate.
    virtual void AboutToReset() = 0;
    virtual void Reset() = 0;
    // Sort: the same rows in a new order.
    virtual void AboutToReorder() = 0;
    virtual void Reordered() = 0;
    virtual void RowChanged(int index) = 0;
    virtual void MakeVisible(int index) = 0;
};

class ContactTable;

// Tells the view of many changes as one reset, also when they stop half-way on an error.
class TableBatch {
public:
    explicit TableBatch(ContactTable& table);
    ~TableBatch();
    TableBatch(const TableBatch&) = delete;
    TableBatch& operator=(const TableBatch&) = delete;

private:
    ContactTable& table_;
};

// The rows of the main window's table, in display order.
class ContactTable {
public:
    ContactTable();
    ~ContactTable();
    ContactTable(const ContactTable&) = delete;
    ContactTable& operator=(const ContactTable&) = delete;

    void SetObserver(TableObserver* observer) { observer_ = observer; }

    // Many changes told as one reset (opening a book, an import).
    void BeginUpdate();
    void EndUpdate();

    void Clear();
    ContactRow& AppendRow(const ContactRow& row);
    // Caption, picture and sub-items of row become those of contact; its record number,
    // selection and saved picture stay.
    void UpdateRow(ContactRow& row, const ContactRow& contact);
    void RemoveRow(const ContactRow& row);
    // Removes every row for which remove is true, in one pass.
    void RemoveRows(const std::function<bool(const ContactRow&)>& remove);

    int Count() const { return static_cast<int>(rows_.size()); }
    ContactRow& Row(int i) { return *rows_[static_cast<std::size_t>(i)]; }
    void Reserve(int rows) { rows_.reserve(static_cast<std::size_t>(rows)); }
    const ContactRow& Row(int i) const { return *rows_[static_cast<std::size_t>(i)]; }
    // Display index of row, or -1 when it has left the table.
    int IndexOf(const ContactRow* row) const;
    // Changes with every Clear: a row kept across commands is stale once it has changed, even
    // where a new row took its address.
    std::uint32_t Generation() const { return generation_; }
    ContactRow* FirstSelected();
    // The row of record recordNo, nullptr when the table has none; a walk over the rows.
    ContactRow* RowOfRecord(std::uint16_t recordNo);
    const ContactRow* RowOfRecord(std::uint16_t recordNo) const;
    int SelectedCount() const;

    // Puts the rows in a new order worked out by the caller: order[i] is the current index of
    // the row that goes to index i; order holds every index once.
    void Reorder(const std::vector<std::uint32_t>& order);
    // Tells the view that row i changed (picture, mark) outside the calls above.
    void RowChanged(int i);
    void MakeVisible(int i);

    // True when a row has this key. Backed by an index built on first use and kept up to date
    // from then on.
    bool HasEqual(const ContactKey& key) const;

private:
    void IndexAdd(const ContactRow* row);
    void IndexRemove(const ContactRow* row);

    ContactRow* NewRow(const ContactRow& made);

    // Display order. The rows themselves live in blocks that are only freed by Clear, so that a
    // large book is loaded without one allocation per row; a removed row's slot stays unused.
    std::vector<ContactRow*> rows_;
    // A block is one huge page, where the system has them, so that a large book's rows cost a
    // few page faults rather than one per 4 KiB.
    static constexpr std::size_t BlockBytes = std::size_t { 2 } << 20;
    static constexpr std::size_t BlockRows = BlockBytes / sizeof(ContactRow);
    struct FreeBlock {
        void operator()(ContactRow* rows) const;
    };
    std::vector<std::unique_ptr<ContactRow, FreeBlock>> blocks_;
    std::size_t usedInLastBlock_ = 0; // rows made in the last block; the others are full
    TableObserver* observer_ = nullptr;
    int updateDepth_ = 0;
    std::uint32_t generation_ = 0;
    mutable std::unique_ptr<ContactIndex> index_;
};
