/*
 * Buffers record traffic with a book file. The reader keeps one block and guesses from the
 * previous number whether to fetch a full one; the appender scrambles copies into a pending block
 * and writes it when the next record finds it full, so its user must end with Flush.
 */
#include "store/record_blocks.h"

#include <exception>

RecordReader::RecordReader(const BookFile& file)
    : file_(file)
    , block_(BlockRecords)
{
}

const BookRecord& RecordReader::Read(std::uint32_t n)
{
    const bool inBlock = n >= first_ && n - first_ < count_;
    if (!inBlock) {
        const bool run = n == next_;
        // Emptied before reading, so that a read that throws leaves no old block to be matched by
        // a later call.
        count_ = 0;
        try {
            count_ = file_.ReadSome(n, block_.data(), run ? BlockRecords : 1);
        } catch (const RunError&) {
            // A block that cannot be read stops at the record that cannot: that one alone again.
            if (!run)
                throw;
            count_ = file_.ReadSome(n, block_.data(), 1);
        }
        // Near the end of the file the block may be shorter than asked; count_ holds what really
        // came.
        first_ = n;
        if (count_ == 0)
            throw RunError("Read beyond end of file");
    }
    next_ = n + 1;
    return block_[n - first_];
}

BookRecord ReadRecord(RecordReader& reader, std::uint16_t n)
{
    BookRecord record = reader.Read(n);
    ScrambleRecord(record);
    return record;
}

RecordAppender::RecordAppender(BookFile& file, std::uint32_t first)
    : file_(file)
    , writtenEnd_(first)
{
    pending_.reserve(BlockRecords);
}

void RecordAppender::Append(const BookRecord& plain)
{
    if (pending_.size() == BlockRecords)
        Flush();
    BookRecord scrambled = plain;
    ScrambleRecord(scrambled);
    pending_.push_back(scrambled);
}

void RecordAppender::Flush()
{
    if (pending_.empty())
        return;
    std::size_t written = 0;
    std::exception_ptr error;
    try {
        file_.Write(writtenEnd_, pending_.data(), pending_.size(), &written);
    } catch (...) {
        // Held back until writtenEnd_ counts the records that did get written and the block is
        // emptied; a later Flush then neither repeats nor misplaces them.
        error = std::current_exception();
    }
    writtenEnd_ += static_cast<std::uint32_t>(written);
    pending_.clear();
    if (error)
        std::rethrow_exception(error);
}
