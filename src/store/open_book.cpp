#include "open_book.h"

#include "book_files.h"
#include "header.h"
#include "table/contact_table.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces the book with header + kept records, written in full to a temporary file beside the
// book before one rename: a failure leaves the book exactly as it was.
void RewriteWithout(const std::string& name, const BookFile& book, const BookRecord* records, std::size_t count)
{
    char real[PATH_MAX];
    const std::string target = realpath(name.c_str(), real) ? real : name;
    const auto slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string temp = dir + "/.quibro-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowIoError(errno);
    try {
        struct stat st {};
        if (fstat(book.Descriptor(), &st) < 0 || fchmod(fd, st.st_mode & 07777) < 0)
            ThrowIoError(errno);
        const auto* p = reinterpret_cast<const char*>(records);
        std::size_t left = count * RecordSize;
        while (left > 0) {
            const ssize_t put = write(fd, p, left);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                ThrowIoError(errno);
            p += put;
            left -= static_cast<std::size_t>(put);
        }
        if (fsync(fd) < 0)
            ThrowIoError(errno);
        const int closed = close(fd);
        if (closed < 0) {
            const int err = errno;
            unlink(temp.c_str());
            ThrowIoError(err);
        }
    } catch (...) {
        close(fd);
        unlink(temp.c_str());
        throw;
    }
    if (rename(temp.c_str(), target.c_str()) < 0) {
        const int err = errno;
        unlink(temp.c_str());
        ThrowIoError(err);
    }
}

OpenResult Load(BookState& state, ContactTable& table, std::string_view typedPassword, TrashView trashView)
{
    BookFile file(state.BookFileName);
    const std::uint64_t n = file.RecordCount();
    if (n == 0 || n > MaxRecords)
        ThrowRangeError();
    state.TrashSeen = false;
    state.NextRecordNo = 1;
    std::vector<BookRecord> records = file.ReadAll();

    BookRecord plain = records[0];
    ScrambleRecord(plain);
    state.BookPassword = std::string(plain.Surname.View().substr(0, PasswordLength));
    if (!state.BookPassword.empty() && state.BookPassword != typedPassword) {
        state.BookFileName.clear();
        file.Close();
        return typedPassword.empty() ? OpenResult::PasswordNeeded : OpenResult::PasswordWrong;
    }
    state.RecordBuffer = plain;
    ReadHeader(state);
    ApplyGroupNames(state, false);

    // When the trash is emptied, the raw records that stay move down to the front of records.
    std::size_t kept = 1;
    {
        TableBatch batch(table);
        table.Reserve(static_cast<int>(n - 1));
        for (std::uint64_t r = 1; r < n; ++r) {
            BookRecord& record = records[r];
            // Unscrambled before its group is looked at, so a damaged trashed record stops the load.
            ScrambleRecord(record);
            if (record.Group >= TrashGroup && trashView != TrashView::Show) {
                if (trashView == TrashView::Hide)
                    ++state.NextRecordNo;
                state.TrashSeen = true;
                continue;
            }
            table.AppendRowFromRecord(record, state.NextRecordNo);
            ++state.NextRecordNo;
            if (trashView == TrashView::Empty) {
                records[kept] = record;
                ScrambleRecord(records[kept++]);  // back to the bytes as stored
            }
        }
    }
    if (trashView == TrashView::Empty && state.TrashSeen)
        RewriteWithout(state.BookFileName, file, records.data(), kept);
    file.Close();
    return OpenResult::Opened;
}

} // namespace

OpenResult OpenBook(BookState& state, ContactTable& table, const std::string& name, std::string_view typedPassword,
                    TrashView trashView)
{
    state.BookFileName = name;
    table.Clear();
    try {
        return Load(state, table, typedPassword, trashView);
    } catch (...) {
        // A book that was not fully loaded never counts as open.
        state.BookFileName.clear();
        throw;
    }
}
