#include "base/link_target.h"

#include "base/run_error.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int LinkLimit = 40;

} // namespace

std::string FolderOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string(".")
        : slash == 0                  ? std::string("/")
                                      : name.substr(0, slash);
}

void CheckLinkMayBeFollowed(const std::string& name, const struct stat& link)
{
    // The kernel's rule for links in shared folders (fs.protected_symlinks), applied here even
    // where the kernel leaves it off: a link another user planted in /tmp never takes a write.
    // Root's links are trusted as root's files are.
    if (link.st_uid == ::geteuid() || link.st_uid == 0)
        return;
    struct stat folder { };
    if (::stat(FolderOf(name).c_str(), &folder) != 0)
        ThrowIoError(errno);
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && link.st_uid != folder.st_uid)
        ThrowIoError(EACCES);
}

std::string LinkTarget(const std::string& name)
{
    std::string at = name;
    for (int i = 0; i < LinkLimit; ++i) {
        struct stat st { };
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        CheckLinkMayBeFollowed(at, st);
        char to[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), to, sizeof to);
        if (n < 0)
            ThrowIoError(errno);
        if (static_cast<std::size_t>(n) == sizeof to)
            ThrowIoError(ENAMETOOLONG);
        const std::string target(to, static_cast<std::size_t>(n));
        at = target.front() == '/' ? target : FolderOf(at) + "/" + target;
    }
    ThrowIoError(ELOOP);
}
