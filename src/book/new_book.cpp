#include "book/new_book.h"

#include "base/temp_file.h"
#include "base/windows1252.h"
#include "store/book_files.h"
#include "store/header.h"
#include "table/contact_table.h"

#include <sys/stat.h>

namespace {

constexpr std::size_t BookFileNameLength = 19;

bool Exists(const std::string& name)
{
    struct stat st { };
    return lstat(name.c_str(), &st) == 0;
}

} // namespace

NewBookName CheckNewBookName(std::string_view typed)
{
    NewBookName result;
    result.FileName = std::string(FirstCharacters(std::string(typed) + ".pab", BookFileNameLength));
    result.Outside = OutsideWindows1252(typed);
    if (typed.find_first_of("/\\") != std::string_view::npos || typed.starts_with('.'))
        result.Problem = NewBookProblem::InvalidName;
    else if (!result.Outside.empty())
        result.Problem = NewBookProblem::Outside;
    else if (Exists(result.FileName))
        result.Problem = NewBookProblem::Exists;
    else if (typed.empty())
        result.Problem = NewBookProblem::InvalidName;
    return result;
}

void CreateBook(BookState& state, ContactTable& table, const std::string& fileName, std::string_view password)
{
    // The header is in the new file before it gets its name, and that name is taken only where
    // no file has it: two creates of one name make one book, and a failure (a full disk) or a
    // kill changes nothing and leaves no empty book behind that would not open.
    BookState made;
    SetPassword(made, password);
    SetDefaultGroupNames(made);
    BookRecord header = HeaderRecord(made);
    ScrambleRecord(header);
    TempFile file(fileName, 0666);
    file.Write({ reinterpret_cast<const char*>(&header), RecordSize });
    const FileSeen seen = file.Sync();
    if (!file.PlaceNew())
        throw RunError(ExistsMessage);
    file.Close();

    state.BookFileName = fileName;
    state.Seen = seen;
    SetPassword(state, password);
    table.Clear();
    SetDefaultGroupNames(state);
    ApplyGroupNames(state);
    state.NextRecordNo = 1;
}
