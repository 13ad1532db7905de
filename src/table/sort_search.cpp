#include "table/sort_search.h"

#include "table/contact_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

static char Fold(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Once sorted, the rows lie scattered in memory; asking for a row a few places ahead keeps a
// pass over the whole table from waiting on each row in turn. The row holds its texts, so both
// its ends are asked for without reading it. Forced inline: GCC drops the prefetches of a call
// it may otherwise treat as free of effects.
[[gnu::always_inline]] static inline void PrefetchAhead(const ContactTable& table, int i)
{
    constexpr int Ahead = 8;
    if (i + Ahead >= table.Count())
        return;
    const ContactRow& row = table.Row(i + Ahead);
    __builtin_prefetch(&row);
    __builtin_prefetch(&row.Picture);
}

std::string ColumnKey(const ContactRow& row, int column)
{
    if (column == 0)
        return std::to_string(row.Picture).append(row.Caption.View());
    return std::string(ColumnText(row, column));
}

int CompareKeys(std::string_view x, std::string_view y)
{
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(Fold(x[i]));
        const auto b = static_cast<unsigned char>(Fold(y[i]));
        if (a != b)
            return a - b;
    }
    return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

int CompareRows(const SortState& state, std::string_view keyA, std::string_view keyB)
{
    return CompareKeys(keyA, keyB) * state.SortDirections[static_cast<std::size_t>(state.SortColumn)];
}

// The first eight folded bytes of a key as a big-endian number, padded with zeros: when two
// prefixes differ they order the keys as CompareKeys does, so most comparisons of a sort are
// one integer comparison and only equal prefixes need the keys themselves.
static std::uint64_t KeyPrefix(std::string_view key)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(Fold(key[i])) : 0u);
    return prefix;
}

static void SortByColumn(const SortState& state, ContactTable& table)
{
    struct Entry {
        std::uint64_t Prefix;
        std::uint32_t Index;
    };
    const int column = state.SortColumn;
    std::vector<std::string> keys;
    std::vector<Entry> entries;
    keys.reserve(static_cast<std::size_t>(table.Count()));
    entries.reserve(keys.capacity());
    for (int i = 0; i < table.Count(); ++i) {
        PrefetchAhead(table, i);
        keys.push_back(ColumnKey(table.Row(i), column));
        entries.push_back({ KeyPrefix(keys.back()), static_cast<std::uint32_t>(i) });
    }
    const bool ascending = state.SortDirections[static_cast<std::size_t>(column)] > 0;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.Prefix != b.Prefix)
            return (a.Prefix < b.Prefix) == ascending;
        return CompareRows(state, keys[a.Index], keys[b.Index]) < 0;
    });

    std::vector<std::uint32_t> order;
    order.reserve(entries.size());
    for (const Entry& e : entries)
        order.push_back(e.Index);
    table.Reorder(order);
}

void ToggleSortColumn(SortState& state, ContactTable& table, int column)
{
    state.SortColumn = column;
    state.Sorted = true;
    auto& direction = state.SortDirections[static_cast<std::size_t>(column)];
    direction = static_cast<std::int8_t>(-direction);
    SortByColumn(state, table);
}

// folded is already a-z folded.
static bool ContainsFolded(std::string_view text, std::string_view folded)
{
    return std::search(text.begin(), text.end(), folded.begin(), folded.end(), [](char t, char f) {
        return Fold(t) == f;
    }) != text.end();
}

// Marks the rows found by findText (and unmarks the others); whether any was found.
static bool MarkFound(ContactTable& table, std::string_view findText)
{
    if (table.Count() == 0)
        return false;
    std::string f(findText.substr(0, 255));
    std::transform(f.begin(), f.end(), f.begin(), Fold);

    bool found = false;
    for (int i = 0; i < table.Count(); ++i) {
        PrefetchAhead(table, i);
        ContactRow& row = table.Row(i);
        const int before = row.Picture;
        // A picture other than the found one means the group was set since the last search
        // (editor, trash): that group is the one to keep, not the saved one.
        if (!f.empty()
            && (ContainsFolded(row.Caption, f) || ContainsFolded(row.SubItems[FirstNameItem], f))) {
            if (row.SavedPicture == NoSavedPicture || row.Picture != FoundImage)
                row.SavedPicture = row.Picture;
            row.Picture = FoundImage;
            found = true;
        } else if (row.SavedPicture != NoSavedPicture) {
            if (row.Picture == FoundImage)
                row.Picture = row.SavedPicture;
            row.SavedPicture = NoSavedPicture;
        }
        if (row.Picture != before)
            table.RowChanged(i);
    }
    return found;
}

void FindRows(SortState& state, ContactTable& table, std::string_view findText)
{
    state.FindText = findText;
    if (!MarkFound(table, findText))
        return;
    state.SortDirections[0] = 1;
    ToggleSortColumn(state, table, 0);
    table.MakeVisible(0);
}

// The marks first, then the last sort, which may be a header clicked after the search.
void RestoreOrder(SortState& state, ContactTable& table)
{
    if (!state.FindText.empty())
        MarkFound(table, state.FindText);
    if (state.Sorted)
        SortByColumn(state, table);
}

void ForgetOrder(SortState& state)
{
    state.Sorted = false;
    state.FindText.clear();
}
