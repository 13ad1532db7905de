#pragma once

#include "store/book_files.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Records read and written in blocks of about 64 KiB, so that a whole book costs a few hundred
// system calls instead of one per record.
inline constexpr std::size_t BlockRecords = 146;

// Reads records of an open book file in the order asked: a run of consecutive numbers comes
// in blocks, any other number by itself.
class RecordReader {
public:
    explicit RecordReader(const BookFile& file);

    // Record n as stored (scrambled); valid until the next call. A record the file does not
    // hold whole throws "Read beyond end of file".
    const BookRecord& Read(std::uint32_t n);

private:
    const BookFile& file_;
    std::vector<BookRecord> block_;
    std::uint32_t first_ = 0; // record number of block_[0]
    std::size_t count_ = 0; // records held in block_
    std::uint32_t next_ = 0; // one past the last number asked for
};

// Record n unscrambled.
BookRecord ReadRecord(RecordReader& reader, std::uint16_t n);

// Appends records at the end of an open book file, gathered into large writes. Nothing is in
// the file before Flush; a write that stops half-way keeps the whole records it wrote.
class RecordAppender {
public:
    // first: the record number the first appended record gets.
    RecordAppender(BookFile& file, std::uint32_t first);

    // Takes a copy of the record, scrambled; a full block is flushed first, and a failed write
    // of it throws as Flush does.
    void Append(const BookRecord& plain);
    // Writes what waits. On an error the records not written are dropped, and it throws.
    void Flush();
    // Records before this number are in the file.
    std::uint32_t WrittenEnd() const { return writtenEnd_; }

private:
    BookFile& file_;
    std::vector<BookRecord> pending_;
    std::uint32_t writtenEnd_;
};
