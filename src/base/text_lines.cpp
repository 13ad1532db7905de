#include "base/text_lines.h"

#include "base/run_error.h"
#include "base/whole_files.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::size_t BlockSize = 1 << 16;

} // namespace

TextLines::TextLines(const std::string& name, char watched)
    : watched_(watched)
{
    fd_ = OpenRegularFile(name, size_);
    block_.resize(BlockSize);
    line_.reserve(LineLimit);
}

TextLines::TextLines(FileText&& file, char watched)
    : fd_(std::move(file.fd_))
    , watched_(watched)
    , block_(std::move(file.text_))
    , end_(block_.size())
    , size_(file.size_)
{
    if (block_.size() < BlockSize)
        block_.resize(BlockSize);
    line_.reserve(LineLimit);
}

bool TextLines::Fill()
{
    // A first block taken over may hold the whole file; the blocks after it are of the usual size.
    if (block_.size() > BlockSize) {
        block_.resize(BlockSize);
        block_.shrink_to_fit();
    }
    for (;;) {
        const ssize_t got = RetryInterrupted([&] { return ::read(fd_.Get(), block_.data(), block_.size()); });
        if (got < 0)
            ThrowIoError(errno);
        at_ = 0;
        end_ = static_cast<std::size_t>(got);
        return got > 0;
    }
}

void TextLines::Take(const char* from, std::size_t n)
{
    const std::size_t room = LineLimit - line_.size();
    line_.append(from, n < room ? n : room);
    if (n > room) {
        cut_ = true;
        watchedCutOff_ = watchedCutOff_ || std::memchr(from + room, watched_, n - room);
    }
    done_ += n;
}

bool TextLines::Next()
{
    line_.clear();
    cut_ = watchedCutOff_ = false;
    bool any = false;
    for (;;) {
        if (at_ == end_ && !Fill()) {
            view_ = line_;
            return any;
        }
        const char* start = block_.data() + at_;
        const auto* lineEnd = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
        const std::size_t n = lineEnd ? static_cast<std::size_t>(lineEnd - start) : end_ - at_;
        at_ += n;
        if (lineEnd) {
            ++at_;
            // A line wholly inside the block is read where it lies; only one across blocks, or
            // longer than a line may be (in a larger first block taken over), is copied.
            if (!any && n <= LineLimit) {
                view_ = { start, n };
                done_ += n + 1;
                return true;
            }
            Take(start, n);
            ++done_;
            view_ = line_;
            return true;
        }
        any = true;
        Take(start, n);
    }
}

void TextLines::Close()
{
    fd_.Close();
}
