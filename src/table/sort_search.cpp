#include "sort_search.h"

#include "contact_table.h"

#include <algorithm>

static char Fold(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ColumnKey(const ContactRow& row, int column)
{
    if (column == 0)
        return std::to_string(row.Picture) + row.Caption;
    return row.SubItems[static_cast<std::size_t>(column - 1)];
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

void ColumnClick(SortState& state, ContactTable& table, int column)
{
    state.SortColumn = column;
    auto& direction = state.SortDirections[static_cast<std::size_t>(column)];
    direction = static_cast<std::int8_t>(-direction);
    table.SortByKey([column](const ContactRow& row) { return ColumnKey(row, column); },
                    [&state](const std::string& a, const std::string& b) { return CompareRows(state, a, b); });
}

// folded is already a-z folded.
static bool ContainsFolded(std::string_view text, std::string_view folded)
{
    return std::search(text.begin(), text.end(), folded.begin(), folded.end(),
                       [](char t, char f) { return Fold(t) == f; }) != text.end();
}

void FindRows(SortState& state, ContactTable& table, std::string_view findText)
{
    if (table.Count() == 0)
        return;
    std::string f(findText.substr(0, 255));
    std::transform(f.begin(), f.end(), f.begin(), Fold);

    bool found = false;
    for (int i = 0; i < table.Count(); ++i) {
        ContactRow& row = table.Row(i);
        const int before = row.Picture;
        // A picture other than the found one means the group was set since the last search
        // (editor, trash): that group is the one to keep, not the saved one.
        if (!f.empty() && (ContainsFolded(row.Caption, f) || ContainsFolded(row.SubItems[0], f))) {
            if (row.SavedPicture == -1 || row.Picture != FoundImage)
                row.SavedPicture = row.Picture;
            row.Picture = FoundImage;
            found = true;
        } else if (row.SavedPicture != -1) {
            // Negative groups (from an import) are restored as well.
            if (row.Picture == FoundImage)
                row.Picture = row.SavedPicture;
            row.SavedPicture = -1;
        }
        if (row.Picture != before)
            table.RowChanged(i);
    }
    if (!found)
        return;
    state.SortDirections[0] = 1;
    ColumnClick(state, table, 0);
    table.MakeVisible(0);
}
