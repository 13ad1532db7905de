#pragma once

#include <cerrno>
#include <utility>

// The one owner of an open file descriptor. It closes quietly when it goes, so that no way out
// of a command leaves the descriptor open; Close is the checked close of a file whose last
// writes count.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : fd_(fd)
    {
    }
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept
        : fd_(other.Release())
    {
    }
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    int Get() const { return fd_; }
    // Open: the descriptor is not -1.
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int Release() { return std::exchange(fd_, -1); }
    // Closes the descriptor held quietly and takes fd.
    void Reset(int fd = -1);
    // Closes it, held no longer either way; a failure throws RunError with the run time's message.
    void Close();

private:
    int fd_ = -1;
};

// Calls call again for as long as a signal interrupts it (a result below 0 with errno EINTR),
// and returns its first other result.
template <class Call> auto RetryInterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}
