#pragma once

#include "book/open_book.h"
#include "store/book_state.h"

class BookFile;
class ContactTable;
struct ContactRow;

enum class CommitMode {
    Write = 1,                 // to the table and the file
    WriteUnlessDuplicate = 2,  // as Write, but drop a contact the table already holds (import)
};

// Saves the contact in RecordBuffer (unscrambled). existing == nullptr appends a new record at
// NextRecordNo; otherwise the row's record is replaced. Returns false when WriteUnlessDuplicate dropped
// the contact. open, when given, is the open book file to write through (one open for a whole
// import). On an error an appended row is removed again and NextRecordNo stays.
bool CommitRecord(BookState& state, ContactTable& table, ContactRow* existing, CommitMode mode,
                  BookFile* open = nullptr);

// Moves the selected rows' records to the trash; trashView is the chooser's option now.
void TrashSelected(BookState& state, ContactTable& table, TrashView trashView);
