/*
 * Replaces files in a folder by writing a temporary copy beside the target and renaming it over.
 * The process id in the temporary name lets the sweep tell leftovers of ended processes from
 * copies still being written. Flushing is a separate step, taken by the caller after its last
 * write.
 */
#include "base/folder_files.h"

#include "base/run_error.h"
#include "base/signal_cleanup.h"
#include "base/unique_fd.h"
#include "base/write_all.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

void UnlinkOnSignal(const void* path)
{
    ::unlink(static_cast<const char*>(path));
}

// The process of a name WriteFolderFile made, ".NAME.PID.tmp"; 0 for any other name.
pid_t WriterOf(std::string_view name)
{
    // The shortest name that fits is 8 long, as ".a.1.tmp".
    if (name.size() < 8 || name.front() != '.' || !name.ends_with(".tmp"))
        return 0;
    name.remove_suffix(4);
    const std::size_t dot = name.rfind('.');
    if (dot < 2 || dot + 1 == name.size())
        return 0;
    long pid = 0;
    for (const char c : name.substr(dot + 1)) {
        // The bound is tested before the next digit is added, so pid stays below 42 million and
        // fits pid_t.
        if (c < '0' || c > '9' || pid > 1 << 22)
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return static_cast<pid_t>(pid);
}

} // namespace

std::string PathInFolder(const std::string& folder, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw RunError("Invalid filename");
    return folder + "/" + name;
}

struct stat WriteFolderFile(const std::string& folder, const std::string& name, std::string_view text)
{
    const std::string path = PathInFolder(folder, name);
    // The process in the name: two programs writing the same card never share a half-written copy.
    const std::string temp = folder + "/." + name + "." + std::to_string(::getpid()) + ".tmp";
    // Set up before the file is created, so that no signal finds it without its cleanup; temp must
    // outlive this, as only its pointer is handed over.
    const SignalCleanup cleanup(UnlinkOnSignal, temp.c_str());
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd)
        ThrowIoError(errno);
    struct stat st { };
    try {
        WriteAll(fd.Get(), text);
        // The status before the rename, which keeps the file's identity, size and modification time.
        if (::fstat(fd.Get(), &st) != 0)
            ThrowIoError(errno);
        // Closed before the rename, so that an error reported by the close leaves the old file in
        // place.
        fd.Close();
        if (::rename(temp.c_str(), path.c_str()) != 0)
            ThrowIoError(errno);
    } catch (...) {
        fd.Reset();
        ::unlink(temp.c_str());
        throw;
    }
    return st;
}

void SweepStaleFolderFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = WriterOf(entry->d_name);
        struct stat st { };
        // Signal 0 only asks whether the process exists; ESRCH alone means it is gone, while EPERM
        // means it runs under another user.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH
            && ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid())
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

void FlushFolder(const std::string& folder)
{
    // syncfs takes any descriptor on the file system, so the folder's own is enough.
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::syncfs(fd.Get()) != 0)
        ThrowIoError(errno);
}
