#include "book/change_password.h"

#include "store/book_command.h"
#include "store/book_files.h"
#include "store/header.h"

void ChangeBookPassword(BookState& state, std::string_view password)
{
    BookCommand command(state, LockKind::Exclusive);
    BookFile file(state.BookFileName);
    command.ExpectHeader(file);
    SetPassword(state, password);
    ApplyGroupNames(state);
    WriteRecord(file, 0, HeaderRecord(state));
    file.Close();
}
