/*
 * Keeps the cards of a sync as .vcf files in one local folder. PrepareCardFolder makes sure the
 * folder is there before a CardFolder works in it; List and LookAgain pair each name with a stamp
 * taken from the file's stat data, and Write returns the stamp of what it wrote. System failures
 * leave as I/O errors, except that a file already gone is an ordinary answer when listing, looking
 * again or deleting.
 */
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
    // Resolves "." and ".." in the text alone, so the folder need not exist yet.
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
        // No error here means that something other than a directory has the name. That counts as a
        // missing folder too, while a failure such as denied permission is reported as itself.
        if (!error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            throw SyncFolderMissing(folder);
        ThrowIoError(error.value());
    }
    // A folder that already exists is no error; missing parents are made as well.
    std::filesystem::create_directories(folder, error);
    if (error)
        ThrowIoError(error.value());
}

CardFolder::CardFolder(std::string folder)
    : folder_(std::move(folder))
{
}

std::vector<ListedCard> CardFolder::List()
{
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        ThrowIoError(errno);
    std::vector<ListedCard> cards;
    const int fd = ::dirfd(dir);
    // A folder listed only in part would read as cards deleted: an error stops the run.
    int err = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            err = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        // A file named just ".vcf" has no name before the ending and is passed over.
        if (name.size() <= 4 || !name.ends_with(".vcf"))
            continue;
        struct stat st { };
        // Flag 0 follows symbolic links, so a link to a regular file is listed with its target's
        // stamp.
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
    // Thrown only after closedir, from the saved number, since closedir may change errno.
    if (err != 0)
        ThrowIoError(err);
    return cards;
}

std::string CardFolder::Read(const std::string& name)
{
    return ReadWholeFile(PathInFolder(folder_, name));
}

std::optional<ListedCard> CardFolder::LookAgain(const std::string& name)
{
    struct stat st { };
    if (::stat(PathInFolder(folder_, name).c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        ThrowIoError(errno);
    }
    return ListedCard { name, StampOf(st) };
}

CardStamp CardFolder::Write(const std::string& name, std::string_view text, const CardStamp*)
{
    return StampOf(WriteFolderFile(folder_, name, text));
}

void CardFolder::Delete(const std::string& name, const CardStamp&)
{
    if (::unlink(PathInFolder(folder_, name).c_str()) != 0 && errno != ENOENT)
        ThrowIoError(errno);
}

void CardFolder::Flush()
{
    FlushFolder(folder_);
}
