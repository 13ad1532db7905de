#pragma once

#include "book/open_book.h"
#include "store/book_state.h"

class ContactTable;
class RecordAppender;
struct ContactRow;

enum class CommitMode {
    Write = 1,                 // to the table and the file
    WriteUnlessDuplicate = 2,  // as Write, but drop a contact the table already holds (import)
};

// Saves the contact in RecordBuffer (unscrambled). existing == nullptr appends a new record at
// NextRecordNo; otherwise the row's record is replaced. Returns false when WriteUnlessDuplicate
// dropped the contact. appender, when given, takes a new contact's record for a later write at
// its number (an import's batched writes; the caller flushes it, and takes back the rows of
// records that did not reach the file). On an error an appended row is removed again and
// NextRecordNo stays.
bool CommitRecord(BookState& state, ContactTable& table, ContactRow* existing, CommitMode mode,
                  RecordAppender* appender = nullptr);

// Moves the selected rows' records to the trash; trashView is the chooser's option now.
void TrashSelected(BookState& state, ContactTable& table, TrashView trashView);
