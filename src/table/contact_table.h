#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// No group picture saved by a search. Not -1, since an import can make a contact of group -1.
inline constexpr int NoSavedPicture = std::numeric_limits<int>::min();

// One contact of the table; texts are Windows-1252 bytes as in the book.
struct ContactRow {
    std::string Caption;                  // surname
    std::array<std::string, 6> SubItems;  // by RowItem
    int Picture = 0;                      // group number, or FoundImage while found
    int SavedPicture = NoSavedPicture;    // group picture saved by a search
    std::uint16_t RecordNo = 0;
    bool Selected = false;
};

inline constexpr int FoundImage = 8;

// The sub-items of a row, in the order of the table's columns after the surname.
enum RowItem : std::size_t { FirstNameItem, PhoneItem, MobileItem, FaxItem, MailItem, MailMarkItem };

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
    ContactRow& AppendRow(ContactRow&& row);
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
    int SelectedCount() const;

    // Puts the rows in a new order worked out by the caller: order[i] is the current index of
    // the row that goes to index i; order holds every index once.
    void Reorder(const std::vector<std::uint32_t>& order);
    // Tells the view that row i changed (picture, mark) outside the calls above.
    void RowChanged(int i);
    void MakeVisible(int i);

    // True when a row has the same caption and sub-items 0 to 4 as probe, byte for byte.
    // Backed by a hash index built on first use and kept up to date from then on.
    bool HasEqual(const ContactRow& probe) const;
    // Same caption and sub-items 0 to 4, byte for byte.
    static bool SameContact(const ContactRow& a, const ContactRow& b);

private:
    static std::size_t KeyHash(const ContactRow& row);
    void IndexAdd(const ContactRow* row);
    void IndexRemove(const ContactRow* row);

    ContactRow* NewRow();

    // Display order. The rows themselves live in blocks that are only freed by Clear, so that a
    // large book is loaded without one allocation per row; a removed row's slot stays unused.
    std::vector<ContactRow*> rows_;
    std::vector<std::unique_ptr<ContactRow[]>> blocks_;
    std::size_t usedInLastBlock_ = 0;
    TableObserver* observer_ = nullptr;
    int updateDepth_ = 0;
    std::uint32_t generation_ = 0;
    mutable std::unique_ptr<std::unordered_multimap<std::size_t, const ContactRow*>> index_;
};
