#include "base/whole_files.h"

#include "base/link_target.h"
#include "base/run_error.h"
#include "base/temp_file.h"

#include <algorithm>
#include <cerrno>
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

UniqueFd OpenRegularFile(const std::string& name, std::uint64_t& size)
{
    // Only a regular file is read: a pipe would hang the open (hence O_NONBLOCK) or the read, and
    // a device such as /dev/zero would never end. Either is refused like a directory.
    UniqueFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        ThrowLastError();
    struct stat st { };
    const int refused = ::fstat(fd.Get(), &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EACCES;
    if (refused != 0)
        ThrowIoError(refused);
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

FileText::FileText(const std::string& name)
{
    fd_ = OpenRegularFile(name, size_);
}

void FileText::ReadUpTo(std::size_t limit)
{
    // Room for the size the file had, so that the text does not move as it grows.
    text_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size_, limit)));
    // Through a block on the stack, not straight into the text: a straight read needs the text
    // zero-filled first, and the kernel's copy is several times slower (measured on AMD EPYC)
    // into a large heap block, whose bytes lie 16 past those of the page cache in every page.
    char chunk[BufferSize];
    while (!ended_ && text_.size() < limit) {
        const ssize_t got = RetryInterrupted(
            [&] { return ::read(fd_.Get(), chunk, std::min(sizeof chunk, limit - text_.size())); });
        if (got < 0)
            ThrowLastError();
        ended_ = got == 0;
        text_.append(chunk, static_cast<std::size_t>(got));
    }
}

void FileText::Close()
{
    fd_.Close();
}

std::string ReadWholeFile(const std::string& name)
{
    FileText file(name);
    file.ReadUpTo(std::string::npos);
    file.Close();
    return std::move(file.Text());
}

namespace {

// The new file gets the owner, group and mode of the one it replaces, or the replacement would
// hand a user's book to whoever rewrote it. Where the owner cannot be given (a group member
// rewriting a shared book), nothing is replaced.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    struct stat now { };
    if (::fstat(fd, &now) != 0)
        ThrowLastError();
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno == EPERM)
            throw RunError(OtherOwnerMessage);
        ThrowLastError();
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        ThrowLastError();
}

} // namespace

SaveFile::SaveFile(const std::string& name, AtLink atLink)
{
    // Only a regular file is replaced: a rename over a device or a pipe would put a file in its
    // place.
    const std::string written = atLink == AtLink::Follow ? LinkTarget(name) : name;
    struct stat st { };
    const bool exists = ::lstat(written.c_str(), &st) == 0;
    const bool link = exists && S_ISLNK(st.st_mode);
    if (link)
        CheckLinkMayBeFollowed(written, st);
    else if (exists && !S_ISREG(st.st_mode))
        ThrowIoError(EACCES);
    file_ = std::make_unique<TempFile>(written, 0666);
    if (exists && !link)
        KeepOwnerAndMode(file_->Descriptor(), st);
    buffer_.reserve(BufferSize);
}

SaveFile::~SaveFile() = default;

void SaveFile::Write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() < BufferSize) {
        buffer_ += bytes;
        return;
    }
    file_->Write(buffer_);
    buffer_.clear();
    file_->Write(bytes);
}

int SaveFile::Descriptor() const
{
    return file_->Descriptor();
}

FileSeen SaveFile::Commit()
{
    file_->Write(buffer_);
    buffer_.clear();
    const FileSeen written = file_->Sync();
    file_->Replace();
    file_->Close();
    return written;
}
