#pragma once

#include "base/file_seen.h"
#include "base/unique_fd.h"

#include <functional>
#include <string>

enum class LockKind {
    Shared, // reading: open, export, dump
    Exclusive, // writing: save, trash, import, header, emptying the trash
};

// The message of a book another program keeps locked for longer than a writer waits.
inline constexpr const char* BookBusyMessage = "Rubrica in uso da un altro programma: riprovare";

// The kernel's lock (flock) on the book file, held for one whole command, so that two programs
// never write one book at once and a reader never sees half of a rewrite. It belongs to the open
// file, so a process that dies leaves no stale lock. A command that finds the book locked waits
// about two seconds and then stops with BookBusyMessage, having changed nothing. Locks nest: an
// inner one on the book this process already holds changes nothing.
class BookLock {
public:
    BookLock(const std::string& name, LockKind kind);
    ~BookLock();
    BookLock(const BookLock&) = delete;
    BookLock& operator=(const BookLock&) = delete;

    // The book as its name gave it right after this lock was taken; not Known when an outer lock
    // covers this one.
    const FileSeen& SeenWhenTaken() const { return seen_; }

private:
    UniqueFd fd_; // not open when an outer lock covers this one
    FileSeen seen_;
    bool outermost_ = false;
};

// The book this process holds locked is replaced by a rename from the file open as fd: that file
// is locked before replace() gives it the book's name, and the lock held then moves to it, so
// that no other program writes the new file before this command ends.
void ReplaceLockedBook(const std::string& name, int fd, const std::function<void()>& replace);
