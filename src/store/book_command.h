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

// One command on the open book: holds its lock for the whole run and first makes sure the file
// is still the one this program opened or last wrote (same file, same size), or throws
// BookChanged. A writing command notes at its end how it left the file, since under the lock
// every change was its own. A book whose state was never seen by opening or creating it is not
// checked.
class BookCommand {
public:
    BookCommand(BookState& state, LockKind kind);
    ~BookCommand();
    BookCommand(const BookCommand&) = delete;
    BookCommand& operator=(const BookCommand&) = delete;

    // Throws BookChanged unless the header in file, the open book, holds the password and group
    // names of the state.
    void ExpectHeader(const BookFile& file) const;

private:
    BookState& state_;
    LockKind kind_;
    BookLock lock_;
};
