#include "base/whole_files.h"

#include "base/run_error.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BufferSize = 1 << 16;

[[noreturn]] void ThrowLastError()
{
    ThrowIoError(errno);
}

} // namespace

std::string ReadWholeFile(const std::string& name)
{
    // Only a regular file is read: a pipe would hang the open (hence O_NONBLOCK) or the read, and
    // a device such as /dev/zero would never end. Either is refused like a directory.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        ThrowLastError();
    struct stat st {};
    const int refused = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EACCES;
    if (refused != 0) {
        ::close(fd);
        ThrowIoError(refused);
    }
    std::string text;
    char chunk[BufferSize];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int err = errno;
            ::close(fd);
            ThrowIoError(err);
        }
        if (got == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    if (::close(fd) != 0)
        ThrowLastError();
    return text;
}

SaveFile::SaveFile(const std::string& name)
{
    // Through a link the file it points to is replaced, as a plain write would.
    char real[PATH_MAX];
    name_ = ::realpath(name.c_str(), real) ? real : name;
    // Only a regular file is replaced: a rename over a device or a pipe would put a file in
    // its place.
    struct stat st {};
    const bool exists = ::stat(name_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        ThrowIoError(EACCES);
    const std::size_t slash = name_.rfind('/');
    temp_ = (slash == std::string::npos ? std::string() : name_.substr(0, slash + 1)) + ".quibro-XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0)
        ThrowLastError();
    // mkstemp makes the file private: keep the mode of the file replaced, or the usual one.
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) {
        const int err = errno;
        ::close(fd_);
        ::unlink(temp_.c_str());
        ThrowIoError(err);
    }
    buffer_.reserve(BufferSize);
}

SaveFile::~SaveFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

void SaveFile::Write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() < BufferSize) {
        buffer_ += bytes;
        return;
    }
    WriteOut(buffer_);
    buffer_.clear();
    WriteOut(bytes);
}

void SaveFile::WriteOut(std::string_view rest)
{
    while (!rest.empty()) {
        const ssize_t put = ::write(fd_, rest.data(), rest.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            ThrowLastError();
        rest.remove_prefix(static_cast<std::size_t>(put));
    }
}

void SaveFile::Commit()
{
    WriteOut(buffer_);
    buffer_.clear();
    const int fd = fd_;
    fd_ = -1;
    // On the disk before it takes the old file's place. Closed also when the sync fails, or the
    // unlinked temporary file would keep its space until the program ends.
    int err = ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp_.c_str(), name_.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp_.c_str());
        ThrowIoError(err);
    }
}
