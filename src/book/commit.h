#pragma once

#include "book/open_book.h"
#include "store/book_state.h"

#include <vector>

class BookFile;
class ContactTable;
class RecordAppender;
struct ContactRow;

enum class CommitMode {
    Write = 1, // to the table and the file
    WriteUnlessDuplicate = 2, // as Write, but drop a contact the table already holds (import)
};

// Saves record (unscrambled) as a contact. existing == nullptr appends a new record at
// NextRecordNo; otherwise the row's record is replaced. Returns false when WriteUnlessDuplicate
// dropped the contact. open, when given, is the open book file to write through, by a caller
// that holds the book for a whole import. appender, when given too, takes a new contact's record
// for a later write at its number (an import's batched writes; the caller flushes the last
// block, and StopAppending takes back the rows of records that did not reach the file). On an error an
// appended row is removed again and NextRecordNo stays.
bool CommitRecord(BookState& state, ContactTable& table, const BookRecord& record, ContactRow* existing,
    CommitMode mode, BookFile* open = nullptr, RecordAppender* appender = nullptr);

// Ends an import stopped by the error being handled: the contacts appended before it go into the
// book, and a row whose record did not reach the book leaves the table again. The first error is
// the one thrown; an allocation that failed says so in the run time's words.
[[noreturn]] void StopAppending(BookState& state, ContactTable& table, RecordAppender& appender);

// Moves the rows' records to the trash through file, the open book, by their group byte: with
// the trash shown a row stays, pictured as trashed, else it leaves the table.
void TrashRows(
    ContactTable& table, BookFile& file, const std::vector<ContactRow*>& rows, TrashView trashView);

// Moves the selected rows' records to the trash; trashView is the chooser's option now.
void TrashSelected(BookState& state, ContactTable& table, TrashView trashView);
