#pragma once

#include "table/contact_row.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The rows of a table by their key: open addressing in one array of small slots, so that a lookup
// costs a probe or two in memory that lies together. A lookup first tries the row added after the
// one it found last, and rows added are placed in the slots only when a lookup or a removal needs
// them, many at a time.
class ContactIndex {
public:
    explicit ContactIndex(std::size_t rows);

    void Add(const ContactRow* row);
    void Remove(const ContactRow* row);
    bool Has(const ContactKey& key) const;

private:
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Add = 0; // 1 + the number of its row's Add; 0 for an empty slot
    };

    void Settle() const;
    void Place(const Slot& slot) const;
    const ContactRow* RowOf(const Slot& slot) const { return slot.Add ? rows_[slot.Add - 1] : nullptr; }

    mutable std::vector<Slot> slots_; // a power of two in size, at most half of it in use
    // Every Add in its order: its row (null once removed) and, once placed, its hash. One a row
    // for the life of the index, and one more for each change of a row.
    std::vector<const ContactRow*> rows_;
    mutable std::vector<std::uint32_t> hashes_;
    mutable std::size_t used_ = 0;
    mutable std::size_t expected_ = 0; // the Add the next lookup likely asks for
};
