#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ContactTable;
struct ContactRow;

inline constexpr int SortColumnCount = 7;

// The sort state of the main window: it lives as long as the window and is never reset, not
// even when another book is opened.
struct SortState {
    std::array<std::int8_t, SortColumnCount> SortDirections { 1, 1, 1, 1, 1, 1, 1 };
    int SortColumn = 0;
    bool Sorted = false; // a header was clicked since the window opened
    std::string FindText; // of the last search, Windows-1252
};

// Column 0: the picture number in decimal followed by the caption, so that rows sort by group
// first and found rows (8) after groups 0 to 7. Columns 1 to 6: sub-item column - 1.
std::string ColumnKey(const ContactRow& row, int column);

// Byte-wise after folding a-z to A-Z only (accented letters stay apart); the difference of the
// first differing bytes, else the difference of the lengths.
int CompareKeys(std::string_view x, std::string_view y);

// Compares two rows by their keys for SortColumn, in that column's direction.
int CompareRows(const SortState& state, std::string_view keyA, std::string_view keyB);

// A click on header column (the logical column, whatever its position): the direction of the
// column turns over, then the table is sorted by it.
void ToggleSortColumn(SortState& state, ContactTable& table, int column);

// Marks the rows whose surname or first name contains findText (Windows-1252, a-z folded)
// with the found picture and brings them to the top. Rows no longer found get their group
// picture back; without any match the order is left alone.
void FindRows(SortState& state, ContactTable& table, std::string_view findText);

// After the rows of the same book were read again (a sync, a reopen after another program's
// change, an import): the order of the last sort and the marks of the last search, again.
void RestoreOrder(SortState& state, ContactTable& table);
// A book opened afresh shows its rows in record order, found by no search: nothing to restore.
void ForgetOrder(SortState& state);
