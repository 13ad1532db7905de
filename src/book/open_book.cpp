#include "book/open_book.h"

#include "base/whole_files.h"
#include "book/record_rows.h"
#include "store/book_files.h"
#include "store/book_lock.h"
#include "store/header.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

namespace {

// Replaces the book with header + kept records in one rename, after all of them were written:
// a failure leaves the book exactly as it was. The lock goes with the book to the new file.
FileSeen RewriteWith(const std::string& name, const BookRecord* records, std::size_t count)
{
    SaveFile out(name, AtLink::Follow);
    out.Write({ reinterpret_cast<const char*>(records), count * RecordSize });
    FileSeen written;
    ReplaceLockedBook(name, out.Descriptor(), [&] { written = out.Commit(); });
    return written;
}

OpenResult Load(BookState& state, ContactTable& table, std::string_view typedPassword, TrashView trashView,
    std::vector<BookRecord>* stored)
{
    BookFile file(state.BookFileName);
    // Seen as it is read: under the lock no other program changes it.
    const FileSeen seen = file.Seen();
    const std::uint64_t n = RecordCount(seen);
    if (n == 0 || n > MaxRecords)
        ThrowRangeError();
    bool trashSeen = false;
    state.NextRecordNo = 1;
    RecordReader reader(file);
    // The raw records that stay, header first: for the caller, or for the rewrite that empties
    // the trash.
    std::vector<BookRecord> rewritten;
    std::vector<BookRecord>* kept = stored ? stored : trashView == TrashView::Empty ? &rewritten : nullptr;
    if (kept) {
        kept->clear();
        kept->reserve(n);
    }

    BookRecord header = reader.Read(0);
    if (kept)
        kept->push_back(header);
    ScrambleRecord(header);
    state.BookPassword = std::string(header.Surname.View().substr(0, PasswordLength));
    if (!state.BookPassword.empty() && state.BookPassword != typedPassword) {
        state.BookFileName.clear();
        file.Close();
        return typedPassword.empty() ? OpenResult::PasswordNeeded : OpenResult::PasswordWrong;
    }
    ReadHeader(state, header);
    ApplyGroupNames(state);

    {
        TableBatch batch(table);
        table.Reserve(static_cast<int>(n - 1));
        for (std::uint32_t r = 1; r < n; ++r) {
            const BookRecord& raw = reader.Read(r);
            // Checked before its group is looked at, so a damaged trashed record stops the load.
            CheckStoredLengths(raw);
            if (raw.Group >= TrashGroup && trashView != TrashView::Show) {
                if (trashView == TrashView::Hide)
                    ++state.NextRecordNo;
                trashSeen = true;
                continue;
            }
            AppendStoredRecordRow(table, raw, state.NextRecordNo);
            ++state.NextRecordNo;
            if (kept)
                kept->push_back(raw);
        }
    }
    state.Seen = trashView == TrashView::Empty && trashSeen
        ? RewriteWith(state.BookFileName, kept->data(), kept->size())
        : seen;
    file.Close();
    return OpenResult::Opened;
}

} // namespace

OpenResult OpenBook(BookState& state, ContactTable& table, const std::string& name,
    std::string_view typedPassword, TrashView trashView, std::vector<BookRecord>* stored)
{
    state.BookFileName = name;
    state.Seen = {};
    table.Clear();
    try {
        // Emptying the trash writes; a reader only keeps writers out until it has read.
        const BookLock lock(name, trashView == TrashView::Empty ? LockKind::Exclusive : LockKind::Shared);
        return Load(state, table, typedPassword, trashView, stored);
    } catch (...) {
        // A book that was not fully loaded never counts as open.
        state.BookFileName.clear();
        throw;
    }
}
