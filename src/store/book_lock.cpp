#include "store/book_lock.h"

#include "base/run_error.h"
#include "base/test_hold.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto Patience = std::chrono::seconds(2);
constexpr auto Poll = std::chrono::milliseconds(20);

// The book this process holds locked, for nesting.
struct Held {
    std::string Name;
    LockKind Kind = LockKind::Shared;
    int Depth = 0;
    int* Fd = nullptr; // the outermost lock's
} held;

// Whether name still names the file open as fd, whose status is open; seen is what name names.
// Errors throw RunError.
bool SameFile(int fd, const struct stat& open, const std::string& name, FileSeen& seen)
{
    struct stat now { };
    if (::stat(name.c_str(), &now) != 0) {
        const int err = errno;
        ::close(fd);
        ThrowIoError(err);
    }
    seen = SeenOf(now);
    return open.st_dev == now.st_dev && open.st_ino == now.st_ino;
}

// Opens name and locks it; when the file was replaced while waiting (the trash emptied by a
// rename), the lock is on the old file and is taken again on the new one. seen: the locked file.
int LockFile(const std::string& name, LockKind kind, FileSeen& seen)
{
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        // Read-only, not following a pipe into a wait: the lock needs no more.
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            ThrowIoError(errno);
        // A directory opens for reading, but is no book: as the book's own open would say.
        struct stat st { };
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
            ::close(fd);
            ThrowIoError(err);
        }
        const int operation = (kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        while (::flock(fd, operation) != 0) {
            const int err = errno;
            if (err != EWOULDBLOCK && err != EINTR) {
                ::close(fd);
                ThrowIoError(err);
            }
            if (!deadline) {
                // Where a test learns that this command found the book taken and waits.
                TestHold("waiting");
                deadline = std::chrono::steady_clock::now() + Patience;
            } else if (std::chrono::steady_clock::now() >= *deadline) {
                ::close(fd);
                throw RunError(BookBusyMessage);
            }
            std::this_thread::sleep_for(Poll);
        }
        if (SameFile(fd, st, name, seen))
            return fd;
        ::close(fd);
    }
}

} // namespace

BookLock::BookLock(const std::string& name, LockKind kind)
{
    if (held.Depth > 0 && held.Name == name) {
        if (kind == LockKind::Exclusive && held.Kind != LockKind::Exclusive)
            throw std::logic_error("a book locked for reading is written");
        ++held.Depth;
        return;
    }
    fd_ = LockFile(name, kind, seen_);
    if (held.Depth == 0) {
        held = { name, kind, 1, &fd_ };
        outermost_ = true;
    }
    TestHold("locked");
}

BookLock::~BookLock()
{
    if (fd_ < 0) {
        --held.Depth;
        return;
    }
    ::close(fd_);
    if (outermost_)
        held.Depth = 0;
}

void ReplaceLockedBook(const std::string& name, int fd, const std::function<void()>& replace)
{
    if (held.Depth == 0 || held.Name != name) {
        replace();
        return;
    }
    // A lock belongs to the open file, so a copy of the descriptor keeps it when fd is closed.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        ThrowIoError(errno);
    // No other program knows the file yet: the lock is free.
    if (::flock(lock, (held.Kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int err = errno;
        ::close(lock);
        ThrowIoError(err);
    }
    try {
        replace();
    } catch (...) {
        ::close(lock);
        throw;
    }
    ::close(*held.Fd);
    *held.Fd = lock;
    TestHold("replaced");
}
