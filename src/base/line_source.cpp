#include "base/line_source.h"

#include "base/run_error.h"
#include "base/whole_files.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::size_t BlockSize = 1 << 16;

} // namespace

std::optional<LineEnd> FindLineEnd(std::string_view text, bool moreMayFollow)
{
    // One pass for both bytes: a search for "\n" alone would cross a whole file ended by CR only
    // for every one of its lines.
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r')
        ++i;
    if (i == text.size()) {
        if (moreMayFollow)
            return std::nullopt;
        return LineEnd { i, 0 };
    }
    if (text[i] == '\n')
        return LineEnd { i, 1 };
    if (i + 1 < text.size() && text[i + 1] == '\n')
        return LineEnd { i, 2 };
    if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n')
        return LineEnd { i, 3 };
    if (moreMayFollow && i + 2 >= text.size())
        return std::nullopt;
    return LineEnd { i, 1 };
}

bool TextLineSource::Next(std::string_view& line)
{
    if (rest_.empty())
        return false;
    const LineEnd end = *FindLineEnd(rest_, false);
    line = rest_.substr(0, end.Length);
    rest_.remove_prefix(end.Length + end.EndLength);
    done_ += end.Length + end.EndLength;
    return true;
}

FileLineSource::FileLineSource(FileText& file)
    : fd_(std::move(file.fd_))
    , ended_(file.ended_)
    , buffer_(std::move(file.text_))
{
    size_ = file.size_;
}

// Appends a block after the bytes not yet given.
void FileLineSource::ReadBlock()
{
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + BlockSize);
    const ssize_t got = RetryInterrupted([&] { return ::read(fd_.Get(), buffer_.data() + kept, BlockSize); });
    if (got < 0) {
        const int err = errno;
        buffer_.resize(kept);
        ThrowIoError(err);
    }
    buffer_.resize(kept + static_cast<std::size_t>(got));
    ended_ = got == 0;
}

bool FileLineSource::Next(std::string_view& line)
{
    for (;;) {
        const std::string_view rest = std::string_view(buffer_).substr(at_);
        const std::optional<LineEnd> end = FindLineEnd(rest, !ended_);
        if (end && end->Length + end->EndLength == 0)
            return false;
        if (end) {
            const std::size_t taken = end->Length + end->EndLength;
            at_ += taken;
            done_ += taken;
            if (std::exchange(skipping_, false))
                continue;
            line = rest.substr(0, end->Length);
            cut_ = false;
            return true;
        }
        if (skipping_ && rest.size() > 2) {
            // A CR among the last two bytes may start the line end still to come.
            at_ += rest.size() - 2;
            done_ += rest.size() - 2;
        } else if (!skipping_ && rest.size() >= LineLimit + 2) {
            // The two bytes past the limit tell whether a line end starts right at it.
            at_ += LineLimit;
            done_ += LineLimit;
            skipping_ = true;
            cut_ = true;
            line = rest.substr(0, LineLimit);
            return true;
        }
        ReadBlock();
    }
}

void FileLineSource::Close()
{
    fd_.Close();
}
