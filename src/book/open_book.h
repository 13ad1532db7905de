#pragma once

#include "store/book_state.h"

#include <string>
#include <string_view>
#include <vector>

class ContactTable;

// What opening does with contacts in the trash (group byte 7 or more).
enum class TrashView { Show, Hide, Empty };

enum class OpenResult {
    Opened,
    PasswordNeeded, // protected book, no password typed: ask without a message
    PasswordWrong, // protected book, wrong password typed: "Password errata"
};

// Loads book name into table. On a refused password or an error no book is open afterwards
// (BookFileName empty); errors throw RunError. Emptying the trash rewrites the book through a
// temporary file, so a failure leaves the file exactly as it was. stored, when given, receives the
// records as stored that the table has rows of, header first, for a caller that reads them all.
OpenResult OpenBook(BookState& state, ContactTable& table, const std::string& name,
    std::string_view typedPassword, TrashView trashView, std::vector<BookRecord>* stored = nullptr);
