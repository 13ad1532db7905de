#include "store/checked_book_lock.h"

#include "store/book_files.h"
#include "store/header.h"

#include <algorithm>

namespace {

constexpr const char* BookChangedMessage
    = "La rubrica è stata modificata da un altro programma: viene riaperta";

} // namespace

BookChanged::BookChanged()
    : RunError(BookChangedMessage)
{
}

CheckedBookLock::CheckedBookLock(BookState& state, LockKind kind)
    : state_(state)
    , kind_(kind)
    , lock_(state.BookFileName, kind)
{
    // A lock just taken has looked at the book already; under an outer one it is looked at now.
    if (state_.Seen.Known
        && (lock_.SeenWhenTaken().Known ? lock_.SeenWhenTaken() : SeenAt(state_.BookFileName)) != state_.Seen)
        throw BookChanged();
}

CheckedBookLock::~CheckedBookLock()
{
    if (kind_ != LockKind::Exclusive)
        return;
    try {
        state_.Seen = SeenAt(state_.BookFileName);
    } catch (const RunError&) {
        // Gone: the next command says so with the run time's message.
    }
}

void CheckedBookLock::ExpectHeader(const BookFile& file) const
{
    BookState onDisk;
    ReadHeader(onDisk, ReadRecord(file, 0));
    if (onDisk.BookPassword != state_.BookPassword
        || !std::equal(
            onDisk.GroupNames.begin(), onDisk.GroupNames.begin() + TrashGroup, state_.GroupNames.begin()))
        throw BookChanged();
}
