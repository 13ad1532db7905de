#pragma once

#include "store/book_files.h"

// A record of the open book (BookFileName), unscrambled, read or written with the file opened
// and closed for it: how a test looks at a book between commands.
inline BookRecord ReadRecord(const BookState& state, std::uint16_t n)
{
    BookFile file(state.BookFileName);
    BookRecord record = ReadRecord(file, n);
    file.Close();
    return record;
}

inline void WriteRecord(const BookState& state, std::uint16_t n, const BookRecord& record)
{
    BookFile file(state.BookFileName);
    WriteRecord(file, n, record);
    file.Close();
}
