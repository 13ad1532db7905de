#include "table/contact_index.h"

#include <functional>

namespace {

std::size_t HashOf(const ContactKey& key)
{
    std::size_t h = std::hash<std::string_view> {}(key[0]);
    for (std::size_t i = 1; i < key.size(); ++i)
        h = h * 1099511628211ULL ^ std::hash<std::string_view> {}(key[i]);
    return h;
}

std::size_t SlotsFor(std::size_t rows)
{
    std::size_t size = 16;
    while (size < 2 * rows)
        size *= 2;
    return size;
}

} // namespace

ContactIndex::ContactIndex(std::size_t rows)
    : slots_(SlotsFor(rows))
{
}

void ContactIndex::Place(const Slot& slot)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.Hash & mask;
    while (slots_[i].Row)
        i = (i + 1) & mask;
    slots_[i] = slot;
}

void ContactIndex::Add(const ContactRow* row)
{
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old(SlotsFor(used_ + 1));
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.Row)
                Place(s);
        }
    }
    Place({ HashOf(KeyOf(*row)), row });
    ++used_;
}

void ContactIndex::Remove(const ContactRow* row)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(KeyOf(*row)) & mask;
    while (slots_[i].Row != row) {
        if (!slots_[i].Row)
            return;
        i = (i + 1) & mask;
    }
    // The slots after it move back where their probe would pass the hole, so that no lookup
    // stops early at it.
    for (std::size_t j = (i + 1) & mask; slots_[j].Row; j = (j + 1) & mask) {
        const std::size_t home = slots_[j].Hash & mask;
        const bool homeInHole = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (homeInHole) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = {};
    --used_;
}

bool ContactIndex::Has(const ContactKey& key) const
{
    const std::size_t hash = HashOf(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].Row; i = (i + 1) & mask) {
        if (slots_[i].Hash == hash && KeyOf(*slots_[i].Row) == key)
            return true;
    }
    return false;
}
