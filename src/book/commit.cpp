#include "book/commit.h"

#include "book/record_rows.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

#include <exception>
#include <new>
#include <unordered_set>

namespace {

// CommitRecord's work, through the open file.
bool CommitThrough(BookState& state, ContactTable& table, const BookRecord& record, ContactRow* existing,
    CommitMode mode, BookFile& file, RecordAppender* appender)
{
    if (existing) {
        UpdateRowFromRecord(table, *existing, record);
        WriteRecord(file, existing->RecordNo, record);
        return true;
    }
    // A duplicate needs no record number, so it is dropped also when the book is full.
    if (mode == CommitMode::WriteUnlessDuplicate && table.HasEqual(KeyOfRecord(record)))
        return false;
    // Record numbers are 16 bits wide: a full book takes no more contacts.
    if (state.NextRecordNo == 0 || state.NextRecordNo >= MaxRecords)
        ThrowRangeError();
    ContactRow& row = AppendRecordRow(table, record, state.NextRecordNo);
    try {
        if (appender)
            appender->Append(record);
        else
            WriteRecord(file, state.NextRecordNo, record);
    } catch (...) {
        table.RemoveRow(row);
        throw;
    }
    ++state.NextRecordNo;
    return true;
}

} // namespace

bool CommitRecord(BookState& state, ContactTable& table, const BookRecord& record, ContactRow* existing,
    CommitMode mode, BookFile* open, RecordAppender* appender)
{
    // A caller that passes its open file runs the command (and holds the book) itself.
    if (open)
        return CommitThrough(state, table, record, existing, mode, *open, appender);
    const CheckedBookLock lock(state, LockKind::Exclusive);
    BookFile file(state.BookFileName);
    // Before anything is written: the row's record still holds its contact.
    if (existing)
        ReadShownRecord(file, *existing);
    const bool written = CommitThrough(state, table, record, existing, mode, file, appender);
    file.Close();
    return written;
}

void TrashRows(ContactTable& table, BookFile& file, const std::vector<ContactRow*>& rows, TrashView trashView)
{
    const std::unordered_set<const ContactRow*> trashed(rows.begin(), rows.end());
    std::unordered_set<const ContactRow*> leaving;
    // The rows leave in one pass at the end, also when an error stops the walk half-way.
    struct RemoveLeaving {
        ContactTable& table;
        std::unordered_set<const ContactRow*>& rows;
        ~RemoveLeaving()
        {
            if (!rows.empty())
                table.RemoveRows([this](const ContactRow& r) { return rows.count(&r) > 0; });
        }
    } removeLeaving { table, leaving };

    for (int i = table.Count() - 1; i >= 0; --i) {
        ContactRow& row = table.Row(i);
        if (!trashed.contains(&row))
            continue;
        // Only the group byte changes; the caller has read the rest of the record.
        file.WriteGroup(row.RecordNo, TrashGroup);
        if (trashView == TrashView::Show) {
            row.Picture = TrashGroup;
            table.RowChanged(i);
        } else {
            leaving.insert(&row);
        }
    }
}

void TrashSelected(BookState& state, ContactTable& table, TrashView trashView)
{
    const CheckedBookLock lock(state, LockKind::Exclusive);
    BookFile file(state.BookFileName);
    // Before anything is written: every selected row's record still holds its contact.
    std::vector<ContactRow*> selected;
    for (int i = 0; i < table.Count(); ++i) {
        if (table.Row(i).Selected) {
            ReadShownRecord(file, table.Row(i));
            selected.push_back(&table.Row(i));
        }
    }
    TrashRows(table, file, selected, trashView);
    file.Close();
}

void StopAppending(BookState& state, ContactTable& table, RecordAppender& appender)
{
    std::exception_ptr error = std::current_exception();
    try {
        appender.Flush();
    } catch (...) {
        error = std::current_exception();
    }
    const std::uint32_t end = appender.WrittenEnd();
    if (state.NextRecordNo > end) {
        table.RemoveRows([end](const ContactRow& row) { return row.RecordNo >= end; });
        state.NextRecordNo = static_cast<std::uint16_t>(end);
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        throw RunError("Out of memory");
    }
}
