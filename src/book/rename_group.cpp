/*
 * Renames one group in the open book's state and in its header, record 0, with the exclusive lock
 * taken before either changes.
 */
#include "book/rename_group.h"

#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "store/header.h"

void RenameGroup(BookState& state, int index, std::string_view newName)
{
    if (index < 0 || index >= static_cast<int>(state.GroupNames.size()))
        return;
    CheckedBookLock lock(state, LockKind::Exclusive);
    BookFile file(state.BookFileName);
    lock.ExpectHeader(file);
    state.GroupNames[static_cast<std::size_t>(index)] = PadGroupName(newName);
    ApplyGroupNames(state);
    // The header is built from the state, so the new name must be there first.
    WriteRecord(file, 0, HeaderRecord(state));
    file.Close();
}
