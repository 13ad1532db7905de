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
    UniqueFd* Fd = nullptr; // the outermost lock's
} held;

// Whether name still names the file whose status is open; seen is what name names. Errors throw
// RunError.
bool SameFile(const struct stat& open, const std::string& name, FileSeen& seen)
{
    struct stat now { };
    if (::stat(name.c_str(), &now) != 0)
        ThrowIoError(errno);
    seen = SeenOf(now);
    return open.st_dev == now.st_dev && open.st_ino == now.st_ino;
}

// Opens name and locks it; when the file was replaced while waiting (the trash emptied by a
// rename), the lock is on the old file and is taken again on the new one. seen: the locked file.
UniqueFd LockFile(const std::string& name, LockKind kind, FileSeen& seen)
{
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        // Read-only, not following a pipe into a wait: the lock needs no more.
        UniqueFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!fd)
            ThrowIoError(errno);
        // A directory opens for reading, but is no book: as the book's own open would say.
        struct stat st { };
        if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode))
            ThrowIoError(S_ISDIR(st.st_mode) ? EISDIR : errno);
        const int operation = (kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        while (RetryInterrupted([&] { return ::flock(fd.Get(), operation); }) != 0) {
            if (errno != EWOULDBLOCK)
                ThrowIoError(errno);
            if (!deadline) {
                // Where a test learns that this command found the book taken and waits.
                TestHold("waiting");
                deadline = std::chrono::steady_clock::now() + Patience;
            } else if (std::chrono::steady_clock::now() >= *deadline) {
                throw RunError(BookBusyMessage);
            }
            std::this_thread::sleep_for(Poll);
        }
        if (SameFile(st, name, seen))
            return fd;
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
    if (!fd_) {
        --held.Depth;
        return;
    }
    fd_.Reset();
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
    UniqueFd lock(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!lock)
        ThrowIoError(errno);
    // No other program knows the file yet: the lock is free.
    if (::flock(lock.Get(), (held.Kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        ThrowIoError(errno);
    replace();
    *held.Fd = std::move(lock);
    TestHold("replaced");
}
