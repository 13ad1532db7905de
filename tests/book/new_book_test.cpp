/*
 * Covers the two steps of making a book: CheckNewBookName turns typed text into a file name and
 * tells what is wrong with it, and CreateBook writes the file and makes it the open book in the
 * state.
 */
#include "book/new_book.h"
#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(NewBook, NameChecksInTheChoosersOrder)
{
    TempBookDir dir;
    WriteFileBytes("Casa.pab", "");
    std::filesystem::create_symlink("manca/Altrove.pab", "Rotto.pab");
    // The file name is cut to 19 characters: Quindici lettere has 16, which with .pab makes 20, so
    // the b is lost. Refused names get their file name filled in too.
    struct Case {
        const char* typed;
        const char* file;
        NewBookProblem problem;
    } cases[] = {
        { "Lavoro", "Lavoro.pab", NewBookProblem::None },
        { "Nome rubrica", "Nome rubrica.pab", NewBookProblem::None },
        { "Casa", "Casa.pab", NewBookProblem::Exists },
        { "Rotto", "Rotto.pab", NewBookProblem::Exists }, // a dangling link would create its target
        { "", ".pab", NewBookProblem::InvalidName },
        { "../Casa", "../Casa.pab", NewBookProblem::InvalidName },
        { "a\\b", "a\\b.pab", NewBookProblem::InvalidName },
        { ".nascosta", ".nascosta.pab", NewBookProblem::InvalidName },
        { "Quindici lettere", "Quindici lettere.pa", NewBookProblem::None },
    };
    for (const Case& c : cases) {
        const NewBookName name = CheckNewBookName(c.typed);
        EXPECT_EQ(name.FileName, c.file) << c.typed;
        EXPECT_EQ(name.Problem, c.problem) << c.typed;
    }
}

TEST(NewBook, CreateMakesItTheOpenBookAndAFailureChangesNothing)
{
    TempBookDir dir;
    BookState state;
    ContactTable table;
    state.BookFileName = "Vecchia.pab";
    EXPECT_THROW(CreateBook(state, table, "manca/Nuova.pab", "pw"), RunError);
    EXPECT_EQ(state.BookFileName, "Vecchia.pab");

    // The old count and the eleven-character password show that both are set anew: numbering
    // restarts at 1, and the password is cut to ten characters alike in the state and in the
    // file's header.
    state.NextRecordNo = 9;
    CreateBook(state, table, "Nuova.pab", "0123456789x");
    EXPECT_TRUE(std::filesystem::exists("Nuova.pab"));
    EXPECT_EQ(state.BookFileName, "Nuova.pab");
    EXPECT_EQ(state.BookPassword, "0123456789");
    EXPECT_EQ(state.NextRecordNo, 1);
    EXPECT_EQ(state.GroupNames[6], "Gruppo 6    ");
    EXPECT_EQ(FileBytes("Nuova.pab"), RecordsBytes({ DefaultHeader("0123456789") }));
}

} // namespace
