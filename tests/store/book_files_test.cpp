/*
 * Exercises book files on a real file system: listing, deleting and opening them, and reading and
 * writing their 450-byte records. Each test first makes a TempBookDir, which becomes the current
 * directory, because books are named relative to it. The ReadRecord and WriteRecord that take a
 * BookState are test helpers that open and close the book around one record.
 */
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/book_records.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(ListBooks, ListsRegularVisibleBookFilesOfAnyCase)
{
    TempBookDir dir;
    for (const char* name : { "Casa.pab", "UFFICIO.PAB", "Misto.Pab", "note.txt", ".nascosta.pab", "pab",
             ".pab", "Casa.pabc", "un nome molto lungo oltre venti.pab" })
        WriteFileBytes(name, "");
    fs::create_directory("cartella.pab");
    // The first argument is the target: a link to a regular file is listed, while the directory
    // made above is not, though its name fits.
    fs::create_symlink("Casa.pab", "collegamento.pab");
    auto books = ListBooks();
    // Directory order is unspecified; sorting by bytes puts capitals before small letters.
    std::sort(books.begin(), books.end());
    EXPECT_EQ(books,
        (std::vector<std::string> { "Casa.pab", "Misto.Pab", "UFFICIO.PAB", "collegamento.pab",
            "un nome molto lungo oltre venti.pab" }));
}

TEST(ListBooks, EmptyDirectoryGivesNoBooks)
{
    TempBookDir dir;
    EXPECT_TRUE(ListBooks().empty());
}

TEST(DeleteBook, RemovesTheCompanionFileAndTheSyncStateWhenThere)
{
    TempBookDir dir;
    WriteFileBytes("Casa.pab", "x");
    WriteFileBytes("Casa.pabc", "x");
    WriteFileBytes("Casa.pab.sync", "x");
    WriteFileBytes("Lavoro.pab", "x");
    DeleteBook("Casa.pab");
    DeleteBook("Lavoro.pab");
    // There is no such file: deleting it must not throw.
    DeleteBook("Assente.pab");
    EXPECT_FALSE(fs::exists("Casa.pab"));
    EXPECT_FALSE(fs::exists("Casa.pabc"));
    EXPECT_FALSE(fs::exists("Casa.pab.sync"));
    EXPECT_FALSE(fs::exists("Lavoro.pab"));
}

TEST(BookFile, RecordCountIgnoresATrailingPartialRecord)
{
    TempBookDir dir;
    // Only whole records count, the header's included: 1000 bytes are two records of 450 and 100
    // bytes left over.
    for (const auto& [size, count] : { std::pair { 0, 0 }, { 449, 0 }, { 450, 1 }, { 1000, 2 } }) {
        WriteFileBytes("b.pab", std::string(static_cast<std::size_t>(size), 'x'));
        EXPECT_EQ(RecordCount(BookFile("b.pab").Seen()), static_cast<std::uint64_t>(count)) << size;
    }
}

TEST(BookFile, FailuresCarryTheRunTimesMessage)
{
    TempBookDir dir;
    fs::create_directory("cartella.pab");
    // Room for record 0 only, so reading record 1 runs past the end.
    WriteFileBytes("corto.pab", std::string(450, '\0'));
    EXPECT_EQ(ErrorOf([] { BookFile("assente.pab"); }), "File not found");
    EXPECT_EQ(ErrorOf([] { BookFile(""); }), "File not found");
    EXPECT_EQ(ErrorOf([] { BookFile("cartella.pab"); }), "File access denied");
    BookState state;
    state.BookFileName = "corto.pab";
    EXPECT_EQ(ErrorOf([&] { ReadRecord(state, 1); }), "Read beyond end of file");
    // The name is 304 bytes long, beyond the 255 that Linux file systems commonly allow.
    EXPECT_EQ(ErrorOf([&] { BookFile(std::string(300, 'n') + ".pab"); }), "Invalid filename");
}

TEST(BookFile, ReadOnlyBookCannotBeUsedAtAll)
{
    TempBookDir dir;
    // mkdtemp makes a directory that only its owner may enter. Opened to other users, it leaves
    // the file's own mode 0444 as the reason for the refusal.
    fs::permissions(dir.Path(),
        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read
            | fs::perms::group_exec);
    const std::string before = BookBytes({ { 0, "Rossi" } });
    WriteFileBytes("sola.pab", before);
    chmod("sola.pab", 0444);
    const std::string message = RunUnprivileged([] {
        BookState state;
        state.BookFileName = "sola.pab";
        return ErrorOf([&] { WriteRecord(state, 1, RecordOf({ 1, "Bianchi" })); });
    });
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(FileBytes("sola.pab"), before);
}

TEST(Records, WriteThenReadRoundTripsAndAppendsAtTheEnd)
{
    TempBookDir dir;
    WriteFileBytes("b.pab", BookBytes({}));
    BookState state;
    state.BookFileName = "b.pab";
    const BookRecord written
        = RecordOf({ 2, "Verdi", "Anna", "0212345", "333", "0298765", "anna@x.it", "c|", "v|" });
    WriteRecord(state, 1, written);
    EXPECT_EQ(fs::file_size("b.pab"), 2 * RecordSize);
    // Record 1 starts at byte 450, right after the header, and is scrambled in the file.
    EXPECT_EQ(FileBytes("b.pab").substr(RecordSize), RecordsBytes(std::vector<BookRecord> { written }));
    const BookRecord read = ReadRecord(state, 1);
    // Compares the unused bytes after each text as well.
    EXPECT_EQ(std::memcmp(&read, &written, RecordSize), 0);
}

} // namespace
