#pragma once

#include "book_state.h"

#include <string>
#include <string_view>

class ContactTable;

enum class NewBookProblem {
    None,
    InvalidName,  // "Nome rubrica non valido !!"
    Exists,       // "Rubrica esistente - scegliere un nome diverso"
};

struct NewBookName {
    std::string FileName;  // typed + ".pab", cut to 19 characters
    NewBookProblem Problem = NewBookProblem::None;
};

// The checks of creating a book named typed, in the chooser's order. Books live in the book
// directory by bare name, so a name with "/" or "\" or starting with "." is no book name.
NewBookName CheckNewBookName(std::string_view typed);

// Creates fileName empty and makes it the open book with password and the default groups;
// nothing changes when the file cannot be made. The caller writes the header, record 0.
void CreateBook(BookState& state, ContactTable& table, const std::string& fileName, std::string_view password);
