#include "book/change_password.h"

#include "store/book_files.h"
#include "store/header.h"

void ChangeBookPassword(BookState& state, std::string_view password)
{
    SetPassword(state, password);
    ApplyGroupNames(state, true);
    WriteRecord(state, 0);
}
