#pragma once

#include "store/book_files.h"

// A record of the open book (BookFileName) read into or written from RecordBuffer, the file
// opened and closed for it: how a test looks at a book between commands.
inline void ReadRecord(BookState& state, std::uint16_t n)
{
    BookFile file(state.BookFileName);
    ReadRecord(state, file, n);
    file.Close();
}

inline void WriteRecord(BookState& state, std::uint16_t n)
{
    BookFile file(state.BookFileName);
    WriteRecord(state, file, n);
    file.Close();
}
