#include "book/import_into_book.h"

#include "book/commit.h"
#include "store/book_command.h"
#include "store/book_files.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

void ImportIntoBook(BookState& state, ContactTable& table,
    const std::function<void(BookFile& book, RecordAppender& appender)>& body)
{
    const BookCommand command(state, LockKind::Exclusive);
    BookFile book(state.BookFileName);
    command.ExpectHeader(book);
    TableBatch batch(table);
    RecordAppender appender(book, state.NextRecordNo);
    try {
        body(book, appender);
        appender.Flush();
    } catch (...) {
        StopAppending(state, table, appender);
    }
    book.Close();
}
