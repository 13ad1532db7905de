#pragma once

#include "store/book_state.h"

#include <string>
#include <string_view>

class ContactTable;

enum class NewBookProblem {
    None,
    InvalidName, // "Nome rubrica non valido !!"
    Exists, // "Rubrica esistente - scegliere un nome diverso"
    Outside, // a character Windows-1252 cannot hold: OutsideNameMessage and the characters
};

inline constexpr const char* OutsideNameMessage = "Nome rubrica con caratteri non ammessi: ";

inline constexpr const char* ExistsMessage = "Rubrica esistente - scegliere un nome diverso";

struct NewBookName {
    std::string FileName; // typed + ".pab", cut to 19 characters
    NewBookProblem Problem = NewBookProblem::None;
    std::string Outside; // with Problem Outside: the characters refused
};

// The checks of creating a book named typed, in the chooser's order. typed is UTF-8, the file
// names' encoding. Books live in the book directory by bare name, so a name with "/" or "\" or
// starting with "." is no book name.
NewBookName CheckNewBookName(std::string_view typed);

// Creates fileName holding its header (password and the default groups) and makes it the open
// book; on any failure nothing changes and no file is left.
void CreateBook(
    BookState& state, ContactTable& table, const std::string& fileName, std::string_view password);
