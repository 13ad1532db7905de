#include "base/folder_files.h"

#include "base/run_error.h"
#include "base/signal_cleanup.h"
#include "base/unique_fd.h"
#include "base/write_all.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

void UnlinkOnSignal(const void* path)
{
    ::unlink(static_cast<const char*>(path));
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

void FlushFolder(const std::string& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::syncfs(fd.Get()) != 0)
        ThrowIoError(errno);
}
