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

// The 128-bit product folded to 64 bits: every bit of either factor reaches every bit.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Odd constants with bits spread evenly: one for each text of a key, then one for the lengths.
constexpr std::uint64_t Seeds[7] = { 0xa0761d6478bd642fULL, 0xe7037ed1a0b428dbULL, 0x8ebc6af09c88c6e3ULL,
    0x589965cc75374cc3ULL, 0x1d8e4e27c47d124fULL, 0x9e3779b97f4a7c15ULL, 0xbf58476d1ce4e5b9ULL };

// A text's first and last bytes as two words, read in overlapping pieces so that nothing past the
// text is touched (the length tells the overlaps apart); a longer text folds its middle in.
std::uint64_t HashText(std::string_view text, std::uint64_t seed)
{
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t first = 0, last = 0;
    if (n > 8) {
        first = Load8(p);
        last = Load8(p + n - 8);
        for (std::size_t i = 8; i + 8 < n; i += 8)
            first = Fold(first ^ seed, Load8(p + i) ^ Seeds[6]);
    } else if (n >= 4) {
        first = Load4(p);
        last = Load4(p + n - 4);
    } else if (n > 0) {
        first = std::uint64_t { static_cast<unsigned char>(p[0]) } << 16
            | std::uint64_t { static_cast<unsigned char>(p[n / 2]) } << 8
            | static_cast<unsigned char>(p[n - 1]);
    }
    return Fold(first ^ seed, last ^ n ^ Seeds[6]);
}

// The six texts hashed apart, each with its own seed, so that the work on them overlaps; a
// contact's texts are short, so this is a few multiplies for a whole key.
std::uint32_t HashOf(const ContactKey& key)
{
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < key.size(); ++i)
        h ^= HashText(key[i], Seeds[i]);
    return static_cast<std::uint32_t>(Fold(h, Seeds[5] ^ Seeds[6]));
}

// Byte for byte, read as HashText reads: a call to compare each short text would cost more.
bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n > 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (Load8(p + i) != Load8(q + i))
                return false;
        }
        return Load8(p + n - 8) == Load8(q + n - 8);
    }
    if (n >= 4)
        return Load4(p) == Load4(q) && Load4(p + n - 4) == Load4(q + n - 4);
    // Up to three bytes: the first, the middle and the last are all of them.
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

bool SameKey(const ContactKey& a, const ContactKey& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameText(a[i], b[i]))
            return false;
    }
    return true;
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
{
    rows_.reserve(rows);
}

void ContactIndex::Place(const Slot& slot) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.Hash & mask;
    while (slots_[i].Add)
        i = (i + 1) & mask;
    slots_[i] = slot;
}

void ContactIndex::Add(const ContactRow* row)
{
    rows_.push_back(row);
}

void ContactIndex::Settle() const
{
    const std::size_t first = hashes_.size();
    if (first == rows_.size() && !slots_.empty())
        return;
    const std::size_t used = used_ + rows_.size() - first;
    hashes_.reserve(rows_.capacity());
    if (slots_.empty() || 2 * used > slots_.size()) {
        std::vector<Slot> old(SlotsFor(used));
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.Add)
                Place(s);
        }
    }
    for (std::size_t n = first; n < rows_.size(); ++n)
        hashes_.push_back(HashOf(KeyOf(*rows_[n])));
    // Each row's slot lies anywhere in the array: the slots some rows ahead are fetched while
    // this one is placed, so that their waits for memory overlap.
    constexpr std::size_t Ahead = 16;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t n = first; n < rows_.size(); ++n) {
        if (n + Ahead < rows_.size())
            __builtin_prefetch(&slots_[hashes_[n + Ahead] & mask], 1);
        Place({ hashes_[n], static_cast<std::uint32_t>(n + 1) });
    }
    used_ = used;
}

void ContactIndex::Remove(const ContactRow* row)
{
    Settle();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(KeyOf(*row)) & mask;
    while (RowOf(slots_[i]) != row) {
        if (!slots_[i].Add)
            return;
        i = (i + 1) & mask;
    }
    rows_[slots_[i].Add - 1] = nullptr;
    // The slots after it move back where their probe would pass the hole, so that no lookup
    // stops early at it.
    for (std::size_t j = (i + 1) & mask; slots_[j].Add; j = (j + 1) & mask) {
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
    // A file read again asks for the rows in the order they were added: the row after the one
    // found last is tried first, before the key is hashed or the slots are even built.
    const ContactRow* expected = expected_ < rows_.size() ? rows_[expected_] : nullptr;
    if (expected && SameKey(KeyOf(*expected), key)) {
        ++expected_;
        return true;
    }
    Settle();
    const std::uint32_t hash = HashOf(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].Add; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.Hash == hash && SameKey(KeyOf(*RowOf(slot)), key)) {
            expected_ = slot.Add;
            return true;
        }
    }
    return false;
}
