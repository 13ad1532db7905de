/*
 * Lists, deletes, reads and writes book files, which are arrays of fixed-size records with record
 * n at n * RecordSize. BookFile moves raw bytes by position, so its calls share no file offset;
 * ReadRecord and WriteRecord add the scrambling on top. Failed system calls of BookFile become a
 * RunError through ThrowIoError, while DeleteBook passes over failures. The companion files are
 * found by name alone, each built from the book's name.
 */
#include "store/book_files.h"

#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBookName(const char* name)
{
    const std::size_t n = std::strlen(name);
    // The length test comes before the pointer arithmetic, which would otherwise start ahead of a
    // short name.
    return name[0] != '.' && n > 4 && strcasecmp(name + n - 4, ".pab") == 0;
}

int Check(int result)
{
    if (result < 0)
        ThrowIoError(errno);
    return result;
}

off_t Offset(std::uint32_t n)
{
    // Widened before multiplying: record 10000000 starts at 4500000000, beyond 32 bits.
    return static_cast<off_t>(n) * static_cast<off_t>(RecordSize);
}

} // namespace

std::vector<std::string> ListBooks(const std::string& directory)
{
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        ThrowIoError(errno);
    std::vector<std::string> books;
    while (const dirent* entry = readdir(dir)) {
        if (!IsBookName(entry->d_name))
            continue;
        struct stat st { };
        const std::string path = directory + "/" + entry->d_name;
        // stat follows links, so a link to a regular file is listed. An entry that vanished since
        // readdir is passed over.
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            books.emplace_back(entry->d_name);
    }
    closedir(dir);
    return books;
}

std::string SyncStateName(const std::string& name)
{
    return name + ".sync";
}

std::string DistinctPairsName(const std::string& name)
{
    return name + ".distinti";
}

std::string SyncJournalName(const std::string& name)
{
    // Built on the state's name: "casa.pab" gives "casa.pab.sync.journal".
    return SyncStateName(name) + ".journal";
}

void DeleteBook(const std::string& name)
{
    unlink(name.c_str());
    unlink((name + "c").c_str());
    // A book made again under the name must not inherit the old book's sync.
    unlink(SyncStateName(name).c_str());
    unlink(DistinctPairsName(name).c_str());
    unlink(SyncJournalName(name).c_str());
}

// There is no O_CREAT, so a missing book throws instead of being made empty.
BookFile::BookFile(const std::string& name)
    : fd_(Check(open(name.c_str(), O_RDWR | O_CLOEXEC)))
{
}

// Reads until size bytes are in or the file ends: the number of bytes read.
static std::size_t ReadUpTo(int fd, void* into, std::size_t size, off_t at)
{
    auto* p = static_cast<char*>(into);
    std::size_t done = 0;
    // pread may return less than asked before the end of the file; only 0 means the end.
    while (done < size) {
        const ssize_t got = RetryInterrupted(
            [&] { return pread(fd, p + done, size - done, at + static_cast<off_t>(done)); });
        if (got < 0)
            ThrowIoError(errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

static void ReadExactly(int fd, void* into, std::size_t size, off_t at)
{
    if (ReadUpTo(fd, into, size, at) < size)
        throw RunError("Read beyond end of file");
}

BookRecord BookFile::Read(std::uint32_t n) const
{
    BookRecord record;
    ReadExactly(fd_.Get(), &record, RecordSize, Offset(n));
    return record;
}

std::size_t BookFile::ReadSome(std::uint32_t n, BookRecord* into, std::size_t count) const
{
    // The division drops a piece of a record at the end: 1000 bytes read count as 2 records,
    // though the other 100 bytes are in into as well.
    return ReadUpTo(fd_.Get(), into, count * RecordSize, Offset(n)) / RecordSize;
}

void BookFile::Write(std::uint32_t n, const BookRecord* from, std::size_t count, std::size_t* written)
{
    const auto* p = reinterpret_cast<const char*>(from);
    std::size_t size = count * RecordSize;
    off_t at = Offset(n);
    while (size > 0) {
        const ssize_t put = RetryInterrupted([&] { return pwrite(fd_.Get(), p, size, at); });
        if (put < 0) {
            // Saved first, because fstat and ftruncate may change errno.
            const int err = errno;
            // Say 3 records go to n = 2, offset 900, and the write fails after 1000 bytes: at is
            // 1900, whole is 2 and end is 1800.
            const std::size_t whole = static_cast<std::size_t>(at - Offset(n)) / RecordSize;
            const off_t end = Offset(n) + static_cast<off_t>(whole * RecordSize);
            // An append cut short (a full disk) takes its piece of a record off again.
            struct stat st { };
            // Cuts only when the file ends exactly where the write stopped. When records in the
            // middle are being overwritten the file is longer, and a cut would lose those that
            // follow.
            if (at > end && fstat(fd_.Get(), &st) == 0 && st.st_size == at)
                (void)!ftruncate(fd_.Get(), end);
            if (written)
                *written = whole;
            ThrowIoError(err);
        }
        p += put;
        size -= static_cast<std::size_t>(put);
        at += put;
    }
    if (written)
        *written = count;
}

void BookFile::WriteGroup(std::uint32_t n, std::int8_t group)
{
    // The group byte must come first in the record, since it is written at the record's own
    // offset.
    static_assert(offsetof(BookRecord, Group) == 0);
    const ssize_t put = RetryInterrupted([&] { return pwrite(fd_.Get(), &group, 1, Offset(n)); });
    // A write of 0 bytes sets no errno, so EIO stands in for it.
    if (put != 1)
        ThrowIoError(put < 0 ? errno : EIO);
}

void BookFile::Close()
{
    fd_.Close();
}

BookRecord ReadRecord(const BookFile& file, std::uint16_t n)
{
    BookRecord record = file.Read(n);
    // The same call unscrambles here and scrambles in WriteRecord, so it must stay its own
    // inverse.
    ScrambleRecord(record);
    return record;
}

void WriteRecord(BookFile& file, std::uint16_t n, const BookRecord& record)
{
    // Works on a copy, so the caller's record stays readable.
    BookRecord scrambled = record;
    ScrambleRecord(scrambled);
    file.Write(n, scrambled);
}
