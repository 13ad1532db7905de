#include "sync/card_folder.h"

#include "base/run_error.h"
#include "base/whole_files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CardStamp StampOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A name taken from the state or made from a UID never leaves the folder.
std::string PathIn(const std::string& folder, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw RunError("Invalid filename");
    return folder + "/" + name;
}

void WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            ThrowIoError(errno);
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

} // namespace

std::string CardFolderPath(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error)
        ThrowIoError(error.value());
    return absolute.lexically_normal().string();
}

void PrepareCardFolder(const std::string& folder, bool heldCards)
{
    std::error_code error;
    if (heldCards && !std::filesystem::is_directory(folder, error))
        ThrowIoError(error ? error.value() : ENOENT);
    std::filesystem::create_directories(folder, error);
    if (error)
        ThrowIoError(error.value());
}

std::vector<ListedCard> ListCards(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        ThrowIoError(errno);
    std::vector<ListedCard> cards;
    const int fd = ::dirfd(dir);
    // A folder listed only in part would read as cards deleted: an error stops the run.
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            err = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name.size() <= 4 || !name.ends_with(".vcf"))
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, 0) != 0) {
            if (errno == ENOENT)
                continue;  // gone since it was listed
            err = errno;
            break;
        }
        if (S_ISREG(st.st_mode))
            cards.push_back({std::string(name), StampOf(st)});
    }
    ::closedir(dir);
    if (err != 0)
        ThrowIoError(err);
    return cards;
}

std::string ReadCard(const std::string& folder, const std::string& name)
{
    return ReadWholeFile(PathIn(folder, name));
}

CardStamp WriteCard(const std::string& folder, const std::string& name, std::string_view text)
{
    const std::string path = PathIn(folder, name);
    const std::string temp = folder + "/." + name + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        ThrowIoError(errno);
    try {
        WriteAll(fd, text);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    // The stamp before the rename, which keeps the file's identity, size and modification time.
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        ThrowIoError(err);
    }
    return StampOf(st);
}

void DeleteCard(const std::string& folder, const std::string& name)
{
    if (::unlink(PathIn(folder, name).c_str()) != 0 && errno != ENOENT)
        ThrowIoError(errno);
}

void FlushCardFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowIoError(errno);
    const int err = ::syncfs(fd) != 0 ? errno : 0;
    ::close(fd);
    if (err != 0)
        ThrowIoError(err);
}
