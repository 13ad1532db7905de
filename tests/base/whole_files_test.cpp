// The whole-file read at the sizes where a reader of blocks goes wrong, on files whose size is
// not what fstat said: a file of the kernel, and one that grows or shrinks just after fstat.

#include "base/whole_files.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

// Run once by the next fstat, after it has taken the file's size.
std::function<void()> afterFstat;

} // namespace

// Every fstat of this test program comes here first.
extern "C" int fstat(int fd, struct stat* st) noexcept
{
    static const auto real = reinterpret_cast<int (*)(int, struct stat*)>(dlsym(RTLD_NEXT, "fstat"));
    const int result = real(fd, st);
    if (afterFstat)
        std::exchange(afterFstat, nullptr)();
    return result;
}

namespace {

constexpr std::size_t Block = std::size_t { 1 } << 16;

// Bytes that differ from one offset to the next, so that a block read twice or put in the wrong
// place shows.
std::string Pattern(std::size_t size, char first = 'a')
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(first + static_cast<char>(i % 23));
    return bytes;
}

// A failure names the offset where the bytes part, not whole blocks of both.
void ExpectSameBytes(const std::string& got, const std::string& want)
{
    ASSERT_EQ(got.size(), want.size());
    const auto differs = std::mismatch(got.begin(), got.end(), want.begin()).first;
    EXPECT_EQ(differs, got.end()) << "differs from offset " << differs - got.begin();
}

// The file's first limit bytes, read as a reader of its beginning reads them.
std::string FirstBytes(const std::string& name, std::size_t limit)
{
    FileText file(name);
    file.ReadUpTo(limit);
    file.Close();
    return std::move(file.Text());
}

TEST(ReadWholeFile, ReadsEveryByteAtTheBlockBoundaries)
{
    TempBookDir dir;
    for (const std::size_t size :
        { std::size_t { 0 }, std::size_t { 1 }, Block - 1, Block, Block + 1, 3 * Block + 7 }) {
        const std::string bytes = Pattern(size);
        WriteFileBytes("file.txt", bytes);
        ExpectSameBytes(ReadWholeFile("file.txt"), bytes);
        for (const std::size_t limit :
            { std::string::npos, std::size_t { 0 }, std::size_t { 1 }, Block, size }) {
            SCOPED_TRACE("size " + std::to_string(size) + ", limit " + std::to_string(limit));
            FileText file("file.txt");
            file.ReadUpTo(limit);
            ExpectSameBytes(file.Text(), bytes.substr(0, limit));
            // Read on from there: the whole file, each byte once.
            file.ReadUpTo(std::string::npos);
            ExpectSameBytes(file.Text(), bytes);
            file.Close();
        }
    }
}

// A file of the kernel says it is empty, yet has text.
TEST(ReadWholeFile, ReadsPastTheSizeFstatGave)
{
    const std::string name = "/proc/self/cmdline";
    struct stat st { };
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    ASSERT_EQ(st.st_size, 0);
    const std::string text = ReadWholeFile(name);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, FileBytes(name));
}

TEST(ReadWholeFile, ReadsAFileThatChangesSizeAfterFstat)
{
    struct Case {
        const char* what;
        std::size_t before, after, limit;
    };
    const Case cases[] = {
        { "a small file grown by blocks", 10, 3 * Block + 5, std::string::npos },
        { "a file of one block grown by one byte", Block, Block + 1, std::string::npos },
        { "an empty file grown", 0, Block + 3, std::string::npos },
        { "grown past the limit", 10, 2 * Block, Block + 1 },
        { "shrunk to half", 2 * Block + 6, Block + 3, std::string::npos },
        { "shrunk to nothing", Block, 0, std::string::npos },
    };
    TempBookDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Pattern(c.before);
        const std::string changed
            = c.after > c.before ? bytes + Pattern(c.after - c.before, 'A') : bytes.substr(0, c.after);
        WriteFileBytes("file.txt", bytes);
        afterFstat = [&] { WriteFileBytes("file.txt", changed); };
        ExpectSameBytes(FirstBytes("file.txt", c.limit), changed.substr(0, c.limit));
        EXPECT_FALSE(afterFstat) << "the read took no size";
        afterFstat = nullptr;
    }
}

TEST(ReadWholeFile, NamesWithoutAFileToReadStop)
{
    TempBookDir dir;
    std::filesystem::create_directory("cartella");
    EXPECT_EQ(ErrorOf([] { ReadWholeFile("manca.txt"); }), "File not found");
    EXPECT_EQ(ErrorOf([] { ReadWholeFile("cartella"); }), "File access denied");
}

} // namespace
