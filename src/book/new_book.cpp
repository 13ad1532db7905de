#include "book/new_book.h"

#include "store/book_files.h"
#include "store/header.h"
#include "table/contact_table.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BookFileNameLength = 19;

bool Exists(const std::string& name)
{
    struct stat st {};
    return lstat(name.c_str(), &st) == 0;
}

} // namespace

NewBookName CheckNewBookName(std::string_view typed)
{
    NewBookName result;
    result.FileName = (std::string(typed) + ".pab").substr(0, BookFileNameLength);
    if (typed.find_first_of("/\\") != std::string_view::npos || typed.starts_with('.'))
        result.Problem = NewBookProblem::InvalidName;
    else if (Exists(result.FileName))
        result.Problem = NewBookProblem::Exists;
    else if (typed.empty())
        result.Problem = NewBookProblem::InvalidName;
    return result;
}

void CreateBook(BookState& state, ContactTable& table, const std::string& fileName, std::string_view password)
{
    // The header is in the new file before the book state changes: a failure (a full disk)
    // changes nothing and leaves no empty book behind that would not open.
    BookState made;
    made.BookFileName = fileName;
    SetPassword(made, password);
    SetDefaultGroupNames(made);
    ApplyGroupNames(made, true);
    CreateBookFile(fileName);
    try {
        WriteRecord(made, 0);
    } catch (...) {
        unlink(fileName.c_str());
        throw;
    }

    state.BookFileName = fileName;
    SetPassword(state, password);
    table.Clear();
    SetDefaultGroupNames(state);
    ApplyGroupNames(state, true);
    state.NextRecordNo = 1;
}
