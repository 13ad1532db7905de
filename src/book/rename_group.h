#pragma once

#include <string_view>

struct BookState;

// Renames group index (nothing when out of range) and rewrites the header.
void RenameGroup(BookState& state, int index, std::string_view newName);
