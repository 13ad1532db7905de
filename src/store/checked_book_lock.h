#pragma once

#include "base/run_error.h"
#include "store/book_lock.h"
#include "store/book_state.h"

class BookFile;

// The book file is no longer the one this program opened: another program wrote it. The
// command wrote nothing; the window reopens the book.
class BookChanged : public RunError {
public:
    BookChanged();
};

// The lock of one command on the open book, held for the command's whole run, that first makes
// sure the file is still the one this program opened or last wrote (same file, same size), or
// throws BookChanged. A writing command notes at its end how it left the file, since under the lock
// every change was its own. A book whose state was never seen by opening or creating it is not
// checked.
class CheckedBookLock {
public:
    CheckedBookLock(BookState& state, LockKind kind);
    ~CheckedBookLock();
    CheckedBookLock(const CheckedBookLock&) = delete;
    CheckedBookLock& operator=(const CheckedBookLock&) = delete;

    // Throws BookChanged unless the header in file, the open book, holds the password and group
    // names of the state.
    void ExpectHeader(const BookFile& file) const;

private:
    BookState& state_;
    LockKind kind_;
    BookLock lock_;
};
