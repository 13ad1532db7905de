#include "base/temp_file.h"

#include "base/link_target.h"
#include "base/run_error.h"
#include "base/test_hold.h"
#include "base/write_all.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <unordered_set>

namespace {

constexpr const char* Prefix = ".quibro-";

std::string TempName(const std::string& folder)
{
    static std::mt19937 random { std::random_device {}() };
    return folder + "/" + Prefix + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000u);
}

// A temporary file of ours whose process has ended: ".quibro-PID-...", PID no longer running.
bool Stale(const char* entry)
{
    const std::size_t prefix = std::strlen(Prefix);
    if (std::strncmp(entry, Prefix, prefix) != 0)
        return false;
    char* end = nullptr;
    const long pid = std::strtol(entry + prefix, &end, 10);
    return end != entry + prefix && *end == '-' && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0
        && errno == ESRCH;
}

// Once a process for each folder: a folder written file after file (a card for each contact)
// would be listed whole again for every file.
void SweepStale(const std::string& folder)
{
    static std::unordered_set<std::string> swept;
    char real[PATH_MAX];
    if (::realpath(folder.c_str(), real) && !swept.insert(real).second)
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (Stale(entry->d_name))
            ::unlink((folder + "/" + entry->d_name).c_str());
    }
    ::closedir(dir);
}

void UnlinkOnSignal(const void* path)
{
    ::unlink(static_cast<const char*>(path));
}

// Links the unnamed file fd as name.
int LinkUnnamed(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    // No /proc: by the descriptor itself, where the process may.
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

} // namespace

TempFile::TempFile(const std::string& finalName, mode_t mode)
    : folder_(FolderOf(finalName))
    , final_(finalName)
{
    SweepStale(folder_);
    fd_.Reset(::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (fd_)
        return;
    // A file system without unnamed files; a folder that takes no file at all says why below.
    for (;;) {
        const std::string name = TempName(folder_);
        fd_.Reset(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd_) {
            Name(name);
            return;
        }
        if (errno != EEXIST)
            ThrowIoError(errno);
    }
}

TempFile::~TempFile()
{
    fd_.Reset();
    if (!named_.empty())
        ::unlink(named_.c_str());
}

void TempFile::Name(const std::string& name)
{
    named_ = name;
    cleanup_ = std::make_unique<SignalCleanup>(UnlinkOnSignal, named_.c_str());
}

void TempFile::ForgetName()
{
    cleanup_.reset();
    named_.clear();
}

void TempFile::Write(std::string_view bytes)
{
    WriteAll(fd_.Get(), bytes);
}

FileSeen TempFile::Sync()
{
    if (::fsync(fd_.Get()) != 0)
        ThrowIoError(errno);
    return SeenOf(fd_.Get());
}

bool TempFile::PlaceNew()
{
    TestHold("written");
    const int err = named_.empty()                    ? LinkUnnamed(fd_.Get(), final_)
        : ::link(named_.c_str(), final_.c_str()) == 0 ? 0
                                                      : errno;
    if (err == EEXIST)
        return false;
    if (err != 0)
        ThrowIoError(err);
    if (!named_.empty())
        ::unlink(named_.c_str());
    ForgetName();
    return true;
}

void TempFile::Replace()
{
    TestHold("written");
    // A rename cannot start from an unnamed file: it gets a name of ours first.
    while (named_.empty()) {
        const std::string name = TempName(folder_);
        const int err = LinkUnnamed(fd_.Get(), name);
        if (err == 0)
            Name(name);
        else if (err != EEXIST)
            ThrowIoError(err);
    }
    TestHold("named");
    if (::rename(named_.c_str(), final_.c_str()) != 0)
        ThrowIoError(errno);
    ForgetName();
}

void TempFile::Close()
{
    fd_.Close();
}
