#pragma once

#include "store/book_state.h"

#include <string>

// An export never replaces a book: target names a ".pab" file (in any case), or is the open book
// under another name. Throws RunError with ExportOverBookMessage.
void RefuseBookAsTarget(const BookState& state, const std::string& target);

inline constexpr const char* ExportOverBookMessage =
    "Esportazione su una rubrica (.pab) non ammessa: scegliere un file .txt";
