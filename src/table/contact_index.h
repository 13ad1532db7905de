#pragma once

#include "table/contact_row.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The rows of a table by their key: open addressing in one array, so that a lookup costs a
// probe or two in memory that lies together, and adding a row allocates nothing until it grows.
class ContactIndex {
public:
    explicit ContactIndex(std::size_t rows);

    void Add(const ContactRow* row);
    void Remove(const ContactRow* row);
    bool Has(const ContactKey& key) const;

private:
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Order = 0;  // of its row's Add
        const ContactRow* Row = nullptr;
    };

    // Places the rows added since the last lookup or removal, many at a time.
    void Settle() const;
    void Place(const Slot& slot) const;

    mutable std::vector<Slot> slots_; // a power of two in size, at most half of it in use
    mutable std::vector<const ContactRow*> added_;  // not yet placed
    mutable std::vector<std::uint32_t> hashByOrder_;  // the hash of each Add, in their order
    mutable std::size_t used_ = 0;
};
