#pragma once

#include "base/unique_fd.h"
#include "store/book_state.h"

#include <cstdint>
#include <string>
#include <vector>

// Names of the books (*.pab, any case) in directory, in the order the directory yields them:
// regular files only, hidden ones left out.
std::vector<std::string> ListBooks(const std::string& directory = ".");

// The file beside book name that keeps its sync with a card folder: name + ".sync".
std::string SyncStateName(const std::string& name);
// Beside the state: what a sync was about to write when it stopped.
std::string SyncJournalName(const std::string& name);

// The file beside book name that keeps the pairs of its contacts said not to be one person:
// name + ".distinti".
std::string DistinctPairsName(const std::string& name);

// Deletes name, its companion name + "c", its sync state and its distinct pairs; no result is
// checked.
void DeleteBook(const std::string& name);

// A book file open for reading and writing in records of 450 bytes. Every failure throws
// RunError with the run time's message; the file is closed on every way out.
class BookFile {
public:
    explicit BookFile(const std::string& name);

    // Which file is open and how long it is now.
    FileSeen Seen() const { return SeenOf(fd_.Get()); }
    // Raw bytes, neither scrambled nor unscrambled.
    BookRecord Read(std::uint32_t n) const;
    // Up to count records from n on, fewer where the file ends: the number of whole records read.
    std::size_t ReadSome(std::uint32_t n, BookRecord* into, std::size_t count) const;
    void Write(std::uint32_t n, const BookRecord& from) { Write(n, &from, 1); }
    // Writes count records from n on. A write that stops half-way keeps the whole records it
    // wrote, takes the piece of a record it left at the end of the file off again and throws;
    // written, when given, then holds the number of whole records written.
    void Write(std::uint32_t n, const BookRecord* from, std::size_t count, std::size_t* written = nullptr);
    // Writes only the group byte of record n, which the file holds whole.
    void WriteGroup(std::uint32_t n, std::int8_t group);
    // Checked close; the destructor closes quietly when this was not called.
    void Close();

private:
    UniqueFd fd_;
};

// The records a file seen so holds: its size divided by 450, rounded down.
inline std::uint64_t RecordCount(const FileSeen& seen)
{
    return seen.Size / RecordSize;
}

// Record access to the open book, by a file the command keeps open for its whole run.
// Record n unscrambled.
BookRecord ReadRecord(const BookFile& file, std::uint16_t n);
// Scrambles a copy of record (unscrambled) and writes it at n; n equal to the record count
// appends.
void WriteRecord(BookFile& file, std::uint16_t n, const BookRecord& record);
