/*
 * Wraps an import's body in the lock, book file, table batch and appender it needs, which are
 * released in reverse order.
 */
#include "book/import_into_book.h"

#include "book/commit.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

void ImportIntoBook(BookState& state, ContactTable& table,
    const std::function<void(BookFile& book, RecordAppender& appender)>& body)
{
    const CheckedBookLock lock(state, LockKind::Exclusive);
    BookFile book(state.BookFileName);
    lock.ExpectHeader(book);
    TableBatch batch(table);
    RecordAppender appender(book, state.NextRecordNo);
    try {
        body(book, appender);
        // Inside the try, so that a failed flush also goes through StopAppending.
        appender.Flush();
    } catch (...) {
        StopAppending(state, table, appender);
    }
    book.Close();
}
