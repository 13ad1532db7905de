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

// The journal's whole text; empty when there is none.
std::string JournalText(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return {};
    return ReadWholeFile(path);
}

} // namespace

SyncJournal::SyncJournal(const std::string& book, std::string where)
    : path_(SyncJournalName(book))
    , where_(std::move(where))
{
}

std::string SyncJournal::Lines() const
{
    const std::string text = JournalText(path_);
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
    if (!fd_) {
        // The lines of an earlier run stay until a saved state holds them; a journal of another
        // place says nothing here and is begun again.
        const std::string text = JournalText(path_);
        const bool ours = text.starts_with(FirstLine(where_));
        fd_ = UniqueFd(
            ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (ours ? 0 : O_TRUNC), 0600));
        if (!fd_)
            ThrowIoError(errno);
        if (!ours)
            WriteAll(fd_.Get(), FirstLine(where_));
        else if (text.back() != '\n')
            WriteAll(fd_.Get(), "\n"); // after a line cut short
    }
    // One write of the whole line: a kill leaves it whole or not at all.
    WriteAll(fd_.Get(), SyncEntryLine(entry));
}

void SyncJournal::Remove()
{
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        ThrowIoError(errno);
    fd_.Reset();
}
