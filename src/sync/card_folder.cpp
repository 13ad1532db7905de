#include "sync/card_folder.h"

#include "base/folder_files.h"
#include "base/run_error.h"
#include "base/whole_files.h"

#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

std::string CardFolderPath(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error)
        ThrowIoError(error.value());
    return absolute.lexically_normal().string();
}

SyncFolderMissing::SyncFolderMissing(const std::string& folder)
    : RunError("Cartella di sincronizzazione non trovata: " + folder)
    , Folder(folder)
{
}

void PrepareCardFolder(const std::string& folder, bool heldCards)
{
    std::error_code error;
    if (heldCards && !std::filesystem::is_directory(folder, error)) {
        if (!error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            throw SyncFolderMissing(folder);
        ThrowIoError(error.value());
    }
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
        struct stat st { };
        if (::fstatat(fd, entry->d_name, &st, 0) != 0) {
            if (errno == ENOENT)
                continue; // gone since it was listed
            err = errno;
            break;
        }
        if (S_ISREG(st.st_mode))
            cards.push_back({ std::string(name), StampOf(st) });
    }
    ::closedir(dir);
    if (err != 0)
        ThrowIoError(err);
    return cards;
}

std::string ReadCard(const std::string& folder, const std::string& name)
{
    return ReadWholeFile(PathInFolder(folder, name));
}

CardStamp WriteCard(const std::string& folder, const std::string& name, std::string_view text)
{
    return StampOf(WriteFolderFile(folder, name, text));
}

void DeleteCard(const std::string& folder, const std::string& name)
{
    if (::unlink(PathInFolder(folder, name).c_str()) != 0 && errno != ENOENT)
        ThrowIoError(errno);
}
