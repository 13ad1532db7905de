/*
 * Checks the header, record 0 of a book, which keeps the password and seven group names in the
 * fields of a contact. The password is in Surname, groups 0 to 3 are in FirstName, Phone, Mobile
 * and Fax, and groups 4 to 6 lie side by side in Mail, 12 characters each. Book commands make the
 * changes, and raw bytes or a reread header show the result.
 */
#include "book/change_password.h"
#include "book/commit.h"
#include "book/new_book.h"
#include "book/rename_group.h"
#include "store/book_files.h"
#include "store/header.h"
#include "support/book_builder.h"
#include "support/book_records.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

namespace {

class Header : public ::testing::Test {
protected:
    BookRecord ReadBack() { return ReadRecord(state, 0); }
    // Declared first, so the temporary directory is current before the other members are built and
    // goes away after them.
    TempBookDir dir;
    BookState state;
    ContactTable table;
};

TEST_F(Header, NewBookWithoutPasswordIsExactlyTheDefaultHeader)
{
    CreateBook(state, table, "Casa.pab", "");
    EXPECT_EQ(FileBytes("Casa.pab"), RecordsBytes(std::vector<BookRecord> { DefaultHeader() }));
    const BookRecord h = ReadBack();
    EXPECT_EQ(h.Surname.Str(), "");
    EXPECT_EQ(h.Mail.Str(), "Gruppo 4    Gruppo 5    Gruppo 6    ");
}

TEST_F(Header, HeaderWriteLeavesNothingOfTheLastContact)
{
    CreateBook(state, table, "Casa.pab", "");
    CommitRecord(state, table, RecordOf({ 3, "Rossi", "Mario", "1", "2", "3", "m@x", "caps|", "vals|" }),
        nullptr, CommitMode::Write);
    // Rewrites record 0 just after a contact was written. All 450 bytes are compared, so a
    // leftover such as caps| in a field the header does not use would show.
    ChangeBookPassword(state, "segreto");
    EXPECT_EQ(FileBytes("Casa.pab").substr(0, RecordSize),
        RecordsBytes(std::vector<BookRecord> { DefaultHeader("segreto") }));
}

TEST_F(Header, ReadBackGivesPasswordAndPaddedNames)
{
    BookRecord h = DefaultHeader("0123456789");
    h.Phone.Assign("Amici        xyz"); // 15 characters; only 12 count
    h.Mail.Assign("Lavoro      Sport"); // groups 4 and 5; group 6 missing
    ReadHeader(state, h);
    EXPECT_EQ(state.BookPassword, "0123456789");
    EXPECT_EQ(state.GroupNames[1], "Amici       ");
    EXPECT_EQ(state.GroupNames[4], "Lavoro      ");
    EXPECT_EQ(state.GroupNames[5], "Sport       ");
    EXPECT_EQ(state.GroupNames[6], "            ");
    EXPECT_EQ(state.GroupNames[7], "Cestino");
}

TEST_F(Header, RenamingGroupsPadsAndSurvivesAReread)
{
    CreateBook(state, table, "Casa.pab", "pw");
    // Index 5 is the middle name in Mail, so its neighbours must keep their places. The long name
    // is cut after 12 characters, the last of them a space.
    struct Case {
        int index;
        std::string name, held;
    } cases[] = {
        { 5, "Amici", "Amici       " },
        { 0, "", "            " },
        { 3, "Nome troppo lungo", "Nome troppo " },
    };
    for (const Case& c : cases) {
        RenameGroup(state, c.index, c.name);
        EXPECT_EQ(state.GroupNames[static_cast<std::size_t>(c.index)], c.held);
    }
    RenameGroup(state, -1, "nothing");
    BookState reread;
    ReadHeader(reread, ReadBack());
    EXPECT_EQ(reread.GroupNames, state.GroupNames);
    EXPECT_EQ(reread.BookPassword, "pw") << "a rename keeps the book's password";
}

TEST_F(Header, RenamedTrashIsNotStored)
{
    CreateBook(state, table, "Casa.pab", "");
    // The header has room for groups 0 to 6 only, so this name lives in memory and a reread brings
    // back Cestino.
    RenameGroup(state, 7, "Spazzatura");
    EXPECT_EQ(state.GroupNames[7], "Spazzatura  ");
    BookState reread;
    ReadHeader(reread, ReadBack());
    EXPECT_EQ(reread.GroupNames[7], "Cestino");
}

TEST_F(Header, PasswordIsCutToTenCharacters)
{
    // Eleven characters. Surname could hold 12, so the cut to ten is the password's own limit.
    CreateBook(state, table, "Casa.pab", "01234567890");
    EXPECT_EQ(state.BookPassword, "0123456789");
    EXPECT_EQ(ReadBack().Surname.Str(), "0123456789");
}

TEST_F(Header, ApplyTellsTheSelector)
{
    // The count proves that the callback ran, exactly once over both calls; its inner check alone
    // would pass if it never did.
    int told = 0;
    state.GroupNamesApplied = [&](const BookState& s) {
        ++told;
        EXPECT_EQ(s.GroupNames[0], "Gruppo 0    ");
    };
    SetDefaultGroupNames(state);
    ApplyGroupNames(state);
    EXPECT_EQ(told, 1);
}

} // namespace
