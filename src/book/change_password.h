#pragma once

#include <string_view>

struct BookState;

// Gives the open book password (cut to 10 characters; empty for none) and rewrites its header.
void ChangeBookPassword(BookState& state, std::string_view password);
