// Names that lead to a pipe or a device instead of a file: the command stops at once with the
// run time's message, instead of waiting for a writer, reading without end or putting a file in
// the pipe's place.

#include "book/open_book.h"
#include "exchange/exchange.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(NotAFile, ImportFromAPipeOrADeviceStops)
{
    TempBookDir dir;
    WriteFileBytes("Casa.pab", BookBytes({ { 0, "Uno" } }));
    ASSERT_EQ(mkfifo("tubo.txt", 0644), 0);
    for (const char* name : { "tubo.txt", "/dev/zero" }) {
        BookState state;
        ContactTable table;
        ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
        EXPECT_EQ(ErrorOf([&] { ImportFile(state, table, [&] { return std::string(name); }); }),
            "File access denied")
            << name;
        EXPECT_EQ(table.Count(), 1);
    }
}

TEST(NotAFile, AnExportDoesNotReplaceAPipe)
{
    TempBookDir dir;
    WriteFileBytes("Casa.pab", BookBytes({ { 0, "Uno" } }));
    ASSERT_EQ(mkfifo("tubo.txt", 0644), 0);
    BookState state;
    ContactTable table;
    ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
    EXPECT_EQ(ErrorOf([&] { ExportBook(state, table, [] { return std::string("tubo.txt"); }); }),
        "File access denied");
    struct stat st { };
    ASSERT_EQ(stat("tubo.txt", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "replaced by a file";
}

TEST(NotAFile, APipeNamedAsABookDoesNotOpen)
{
    TempBookDir dir;
    ASSERT_EQ(mkfifo("Tubo.pab", 0644), 0);
    BookState state;
    ContactTable table;
    EXPECT_EQ(
        ErrorOf([&] { OpenBook(state, table, "Tubo.pab", "", TrashView::Empty); }), "Range check error");
    EXPECT_EQ(state.BookFileName, "");
}

} // namespace
