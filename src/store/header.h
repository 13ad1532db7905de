#pragma once

#include "store/book_state.h"

#include <string>
#include <string_view>

// text cut to 12 characters and padded with spaces to 12.
std::string PadGroupName(std::string_view text);

// From header, record 0 unscrambled: BookPassword and groups 0 to 6; group 7 "Cestino".
void ReadHeader(BookState& state, const BookRecord& header);

// Tells the group selector (GroupNamesApplied) that the group names changed.
void ApplyGroupNames(const BookState& state);

// Record 0 (unscrambled) built from BookPassword and the group names; the caller writes it.
BookRecord HeaderRecord(const BookState& state);

// Groups 0 to 6 "Gruppo i" padded to 12, group 7 "Cestino".
void SetDefaultGroupNames(BookState& state);
// "Gruppo i", the name of group i (0 to 6) that nobody set.
std::string DefaultGroupName(int group);

// A typed password (UTF-8) as a book keeps it: Windows-1252, cut to 10 characters. One holding
// a character Windows-1252 cannot hold would open any book whose password collapses the same
// way, so it is refused: RunError "Password con caratteri non ammessi: " and the characters.
std::string BookPasswordFrom(std::string_view typed);

// BookPassword := newPassword cut to 10; the caller rewrites the header.
void SetPassword(BookState& state, std::string_view newPassword);
