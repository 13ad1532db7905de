// Books too short or too long to open, and the largest book that opens, with every trash option.

#include "book/open_book.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Empty stands last because it is the option that shortens the file: the largest book is written
// once and opened with the three in turn.
constexpr TrashView Views[] = { TrashView::Show, TrashView::Hide, TrashView::Empty };

// A book of records all zero (contacts of group 0 with empty fields), written sparse.
void WriteZeroBook(std::uint64_t bytes)
{
    // Starting from an empty file drops the bytes of a previous size, so the growth below yields
    // zeros alone.
    WriteFileBytes("Casa.pab", "");
    fs::resize_file("Casa.pab", bytes);
}

TEST(SizeLimits, ABookWithNoWholeRecordOrTooManyRecordsDoesNotOpen)
{
    TempBookDir dir;
    const struct {
        const char* what;
        std::uint64_t bytes;
    } cases[] = {
        { "empty file", 0 },
        { "449 bytes", RecordSize - 1 },
        { "65,536 records", 65536 * RecordSize },
        { "65,536 records and a partial one", 65536 * RecordSize + 100 },
    };
    for (const auto& c : cases)
        for (TrashView view : Views) {
            WriteZeroBook(c.bytes);
            BookState state;
            ContactTable table;
            // The error must leave state and table as new and the file at its length, with Empty
            // too, the option that would otherwise cut the file.
            EXPECT_EQ(ErrorOf([&] { OpenBook(state, table, "Casa.pab", "", view); }), "Range check error")
                << c.what << ", trash option " << static_cast<int>(view);
            EXPECT_EQ(state.BookFileName, "");
            EXPECT_EQ(table.Count(), 0);
            EXPECT_EQ(fs::file_size("Casa.pab"), c.bytes) << "nothing is written or cut";
        }
}

TEST(SizeLimits, TheLargestBookOpensAndEmptiesItsTrash)
{
    TempBookDir dir;
    WriteZeroBook(MaxRecords * RecordSize);
    {
        // The last record goes to the trash.
        std::fstream f("Casa.pab", std::ios::in | std::ios::out | std::ios::binary);
        // MaxRecords is 65,535, so this seeks to byte 65,534 * 450 = 29,490,300, where the last
        // record begins with its group; the one byte put there leaves the rest of the record zero.
        f.seekp(static_cast<std::streamoff>((MaxRecords - 1) * RecordSize));
        f.put(static_cast<char>(TrashGroup));
    }
    for (TrashView view : Views) {
        BookState state;
        ContactTable table;
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", view), OpenResult::Opened);
        // Record 0 is the header, so 65,535 records give 65,534 rows, and one fewer once the trash
        // record is hidden or removed. Hiding leaves that record in the file, so the next number
        // stays 65,535; emptying gives its number back, 65,534.
        const int rows = view == TrashView::Show ? 65534 : 65533;
        EXPECT_EQ(table.Count(), rows);
        EXPECT_EQ(table.Row(rows - 1).RecordNo, rows);
        EXPECT_EQ(state.NextRecordNo, view == TrashView::Empty ? 65534 : 65535);
    }
    EXPECT_EQ(fs::file_size("Casa.pab"), 65534 * RecordSize);
}

} // namespace
