#include "sync/sync_journal.h"

#include "base/run_error.h"
#include "base/whole_files.h"
#include "base/write_all.h"
#include "store/book_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FirstLine(const std::string& where)
{
    return "quibro-journal 1 " + std::to_string(where.size()) + " " + where + "\n";
}

} // namespace

SyncJournal::SyncJournal(const std::string& book, std::string where)
    : path_(SyncJournalName(book))
    , where_(std::move(where))
{
}

SyncJournal::~SyncJournal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string SyncJournal::Lines() const
{
    struct stat st { };
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT)
        return {};
    std::string text = ReadWholeFile(path_);
    const std::string first = FirstLine(where_);
    return text.starts_with(first) ? text.substr(first.size()) : std::string(); // another place's
}

std::vector<SyncEntry> SyncJournal::Planned() const
{
    std::vector<SyncEntry> planned;
    const std::string lines = Lines();
    std::string_view text = lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        SyncEntry entry;
        if (ReadSyncEntryLine(text.substr(0, end), entry))
            planned.push_back(std::move(entry));
    }
    return planned;
}

void SyncJournal::Plan(const SyncEntry& entry)
{
    if (fd_ < 0) {
        // The lines of an earlier run stay until a saved state holds them; a journal of another
        // place says nothing here and is begun again.
        struct stat st { };
        const bool ours
            = ::stat(path_.c_str(), &st) == 0 && ReadWholeFile(path_).starts_with(FirstLine(where_));
        const std::string kept = ours ? Lines() : std::string();
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (ours ? 0 : O_TRUNC), 0600);
        if (fd_ < 0)
            ThrowIoError(errno);
        if (!ours)
            WriteAll(fd_, FirstLine(where_));
        else if (!kept.empty() && kept.back() != '\n')
            WriteAll(fd_, "\n"); // after a line cut short
    }
    // One write of the whole line: a kill leaves it whole or not at all.
    WriteAll(fd_, SyncEntryLine(entry));
}

void SyncJournal::Remove()
{
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        ThrowIoError(errno);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
