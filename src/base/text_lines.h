#pragma once

#include "base/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FileText;

// The lines of a regular file, read in blocks of 64 KiB into memory that does not grow with the
// file; a pipe or a device is refused with "File access denied". Errors throw RunError with the
// run time's message; the file is closed on every way out.
class TextLines {
public:
    // A longer line comes cut to its first LineLimit bytes.
    static constexpr std::size_t LineLimit = 1 << 16;

    // watched: a byte of which Cut tells whether the cut-off part of a line held it.
    TextLines(const std::string& name, char watched);
    // The lines of an open file from its start; what it has read already is the first block.
    TextLines(FileText&& file, char watched);

    // Moves to the next line; false at the end of the file. A last line without "\n" counts.
    bool Next();
    // The line without its "\n" (a "\r" before it stays); valid until the next call.
    std::string_view Line() const { return view_; }
    bool Cut() const { return cut_; }
    bool WatchedCutOff() const { return watchedCutOff_; }

    // The file's size when it was opened, and the bytes up to the end of the current line.
    std::uint64_t Size() const { return size_; }
    std::uint64_t Done() const { return done_; }

    // Checked close; the destructor closes quietly when this was not called.
    void Close();

private:
    bool Fill();
    void Take(const char* from, std::size_t n);

    UniqueFd fd_;
    char watched_;
    std::string block_;
    std::size_t at_ = 0, end_ = 0; // unread bytes of block_
    std::string line_; // a line that lies across blocks
    std::string_view view_; // the current line, in block_ or line_
    bool cut_ = false, watchedCutOff_ = false;
    std::uint64_t size_ = 0, done_ = 0;
};
