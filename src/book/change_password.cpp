/*
 * Changes the book's password by rewriting record 0, its header, under the exclusive lock.
 */
#include "book/change_password.h"

#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "store/header.h"

void ChangeBookPassword(BookState& state, std::string_view password)
{
    CheckedBookLock lock(state, LockKind::Exclusive);
    BookFile file(state.BookFileName);
    lock.ExpectHeader(file);
    // Must precede HeaderRecord, which builds the header from state.
    SetPassword(state, password);
    ApplyGroupNames(state);
    WriteRecord(file, 0, HeaderRecord(state));
    file.Close();
}
