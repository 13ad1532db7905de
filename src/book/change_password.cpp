#include "book/change_password.h"

#include "store/book_command.h"
#include "store/book_files.h"
#include "store/header.h"

void ChangeBookPassword(BookState& state, std::string_view password)
{
    BookCommand command(state, LockKind::Exclusive);
    command.ExpectHeader();
    SetPassword(state, password);
    ApplyGroupNames(state, true);
    WriteRecord(state, 0);
}
