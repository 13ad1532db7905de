#pragma once

#include "store/book_state.h"

#include <string>
#include <string_view>

// The chosen name cut to 255 bytes, never inside a UTF-8 sequence.
std::string CutFileName(std::string_view chosen);

inline constexpr const char* ExportOverBookMessage
    = "Esportazione su una rubrica (.pab) non ammessa: scegliere un file .txt";

// An export never replaces a book: target names a ".pab" file (in any case), or is the open book
// under another name. Throws RunError with message.
void RefuseBookAsTarget(
    const BookState& state, const std::string& target, const char* message = ExportOverBookMessage);
