#include "table/contact_index.h"

#include <cstdint>
#include <cstring>

namespace {

std::uint64_t Load8(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t Load4(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The bytes of a text as one or more words; short texts read overlapping pieces, so that no byte
// past the text is touched. The length goes in too, which tells the overlaps apart.
std::uint64_t Mix(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

std::uint64_t HashText(std::uint64_t h, std::string_view text)
{
    const char* p = text.data();
    std::size_t n = text.size();
    h = Mix(h, n);
    if (n > 8) {
        for (; n > 8; n -= 8, p += 8)
            h = Mix(h, Load8(p));
        return Mix(h, Load8(p + n - 8));
    }
    if (n >= 4)
        return Mix(h, Load4(p) << 32 | Load4(p + n - 4));
    if (n > 0)
        return Mix(h, std::uint64_t {static_cast<unsigned char>(p[0])} << 16 |
                          std::uint64_t {static_cast<unsigned char>(p[n / 2])} << 8 | static_cast<unsigned char>(p[n - 1]));
    return h;
}

// One pass over the six texts, cheap for the short texts of a contact; the last steps spread
// every bit into the low ones that pick the slot.
std::size_t HashOf(const ContactKey& key)
{
    std::uint64_t h = 0;
    for (const std::string_view text : key)
        h = HashText(h, text);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    return static_cast<std::size_t>(h ^ (h >> 33));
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

void ContactIndex::Place(const Slot& slot) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.Hash & mask;
    while (slots_[i].Row)
        i = (i + 1) & mask;
    slots_[i] = slot;
}

void ContactIndex::Add(const ContactRow* row)
{
    added_.push_back(row);
}

void ContactIndex::Settle() const
{
    if (added_.empty())
        return;
    const std::size_t used = used_ + added_.size();
    if (2 * used > slots_.size()) {
        std::vector<Slot> old(SlotsFor(used));
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.Row)
                Place(s);
        }
    }
    // Each row's slot lies anywhere in the array: the slots some rows ahead are fetched while
    // this one is placed, so that their waits for memory overlap.
    constexpr std::size_t Ahead = 16;
    std::vector<Slot> placing(added_.size());
    for (std::size_t i = 0; i < added_.size(); ++i)
        placing[i] = {HashOf(KeyOf(*added_[i])), added_[i]};
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < placing.size(); ++i) {
        if (i + Ahead < placing.size())
            __builtin_prefetch(&slots_[placing[i + Ahead].Hash & mask], 1);
        Place(placing[i]);
    }
    used_ = used;
    added_.clear();
}

void ContactIndex::Remove(const ContactRow* row)
{
    Settle();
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
    Settle();
    const std::size_t hash = HashOf(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].Row; i = (i + 1) & mask) {
        if (slots_[i].Hash == hash && KeyOf(*slots_[i].Row) == key)
            return true;
    }
    return false;
}
