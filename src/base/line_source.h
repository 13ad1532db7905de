#pragma once

// The physical lines of a text or of a regular file, whatever ends them: CR LF, LF, CR, or
// CR CR LF (as iOS writes), in any mix. A file is read in blocks into memory that does not grow
// with the file.

#include "base/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class FileText;

// Where the first line of text ends: its length, and that of its line end (0 for a last line
// without one). Nothing while more text may follow and change the answer: no line end yet, or a
// CR among the last two bytes.
struct LineEnd {
    std::size_t Length = 0;
    std::size_t EndLength = 0;
};
std::optional<LineEnd> FindLineEnd(std::string_view text, bool moreMayFollow);

class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its end, valid until the next call; false after the last.
    virtual bool Next(std::string_view& line) = 0;
    // Whether the line given last was cut (see FileLineSource::LineLimit): the rest of it is gone.
    bool Cut() const { return cut_; }
    // The bytes up to the end of the line given last, and the whole (for progress).
    std::uint64_t Done() const { return done_; }
    std::uint64_t Size() const { return size_; }

protected:
    std::uint64_t done_ = 0, size_ = 0;
    bool cut_ = false;
};

class TextLineSource : public LineSource {
public:
    explicit TextLineSource(std::string_view text)
        : rest_(text)
    {
        size_ = text.size();
    }
    bool Next(std::string_view& line) override;

private:
    std::string_view rest_;
};

// Refuses and throws as FileText; the file is closed on every way out.
class FileLineSource : public LineSource {
public:
    // A longer line comes cut to its first LineLimit bytes.
    static constexpr std::size_t LineLimit = 1 << 16;

    // Goes on from what file has read already, which comes first.
    explicit FileLineSource(FileText& file);

    bool Next(std::string_view& line) override;
    // Checked close; the destructor closes quietly when this was not called.
    void Close();

private:
    void ReadBlock();

    UniqueFd fd_;
    bool ended_ = false;
    bool skipping_ = false; // the rest of a cut line is still to be passed over
    std::string buffer_;
    std::size_t at_ = 0; // where the unread bytes of buffer_ start
};
