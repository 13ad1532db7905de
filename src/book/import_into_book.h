#pragma once

#include "store/book_state.h"

#include <functional>

class BookFile;
class ContactTable;
class RecordAppender;

// One import into the open book: one exclusive command that first finds the header as this
// program knows it, one open book file, one table batch, and new contacts' records appended in
// blocks. body reads and writes through the file (contacts already in it, the header) and appends
// through the appender, each contact by CommitRecord. What body appended before an error reaches
// the book and the error is thrown, as StopAppending ends it.
void ImportIntoBook(BookState& state, ContactTable& table,
    const std::function<void(BookFile& book, RecordAppender& appender)>& body);
