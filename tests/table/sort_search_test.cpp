/*
 * Covers the order of the table's rows and the search that builds on it. ColumnKey gives a row's
 * text for a column and CompareKeys orders two such texts; ToggleSortColumn turns the column's
 * direction and sorts by them. FindRows gives matching rows the picture FoundImage, keeps their
 * own picture in SavedPicture and sorts by column 0, descending, so that they rise towards the
 * top. SortState carries the column and the directions from one call to the next, so the order of
 * calls within a test matters.
 */
#include "table/sort_search.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

// Reduces a comparison to -1, 0 or 1, so that the tests depend on its sign and not on its size.
static int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// Folding goes to capitals, which places the characters between Z and a. The underscore (5F)
// follows "a" because that is compared as "A" (41); folding to small letters (61) would turn the
// two around. Accented letters keep their bytes, so E8 and C8 differ.
TEST(CompareKeys, FoldsOnlyAToZAndComparesBytesUnsigned)
{
    struct Case {
        const char* what;
        std::string x, y;
        int sign;
    };
    const Case cases[] = {
        { "equal", "Rossi", "Rossi", 0 },
        { "small and capital letters are equal", "rOSSI", "Rossi", 0 },
        { "first differing byte decides", "Bianchi", "Bruni", -1 },
        { "prefix comes first", "Ross", "Rossi", -1 },
        { "longer comes after", "Rossi", "Ross", 1 },
        { "empty before anything", "", "a", -1 },
        { "letters fold up, so underscore follows them", "_", "a", 1 },
        { "bracket follows folded letters", "[", "z", 1 },
        { "digits before letters", "9", "a", -1 },
        { "accented small and capital differ", "\xE8", "\xC8", 1 },
        { "high bytes after ASCII", "\xE9", "z", 1 },
        { "minus sign before digits", "-1", "0", -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareKeys(c.x, c.y)), c.sign) << c.what;
        // A sort needs the comparison to be the exact opposite when its arguments change places.
        EXPECT_EQ(Sign(CompareKeys(c.y, c.x)), -c.sign) << c.what << " (swapped)";
    }
}

TEST(ColumnKey, PictureNumberThenCaptionForColumnZeroSubItemsOtherwise)
{
    ContactRow row;
    row.Caption = "Rossi";
    const std::string_view subItems[] = { "Mario", "02 123", "333 1", "02 9", "m@x.it", "C" };
    // Sub-item 0 is shown in column 1, so column c reads sub-item c - 1.
    for (std::size_t i = 0; i < std::size(subItems); ++i)
        row.SubItems.Set(i, subItems[i]);
    // The picture is written out as decimal text in front of the caption, so pictures are ordered
    // as text: 12 comes before 7.
    const std::pair<int, std::string> pictures[]
        = { { 0, "0Rossi" }, { 7, "7Rossi" }, { -3, "-3Rossi" }, { 12, "12Rossi" } };
    for (const auto& [picture, key] : pictures) {
        row.Picture = picture;
        EXPECT_EQ(ColumnKey(row, 0), key);
    }
    for (int c = 1; c < SortColumnCount; ++c)
        EXPECT_EQ(ColumnKey(row, c), row.SubItems[static_cast<std::size_t>(c - 1)]) << c;
}

class SortSearch : public testing::Test {
protected:
    ContactTable table;
    RecordingObserver observer;
    SortState state;
};

TEST_F(SortSearch, ColumnZeroSortsByPictureTextThenSurname)
{
    // The keys are "2Alfa", "10Beta", "-1Gamma", "1Delta" and "1albo". "10Beta" sorts below
    // "1albo" because the digit 0 comes before the letter A.
    Fill(table, observer, { { 2, "Alfa" }, { 10, "Beta" }, { -1, "Gamma" }, { 1, "Delta" }, { 1, "albo" } });
    ToggleSortColumn(state, table, 0); // descending
    EXPECT_EQ(Surnames(table), (Names { "Alfa", "Delta", "albo", "Beta", "Gamma" }));
    ToggleSortColumn(state, table, 0); // ascending: "-1" < "10" < "1A" < "1D" < "2"
    EXPECT_EQ(Surnames(table), (Names { "Gamma", "Beta", "albo", "Delta", "Alfa" }));
    EXPECT_EQ(observer.reorders, 2);
}

TEST_F(SortSearch, ThreeClicksOnOneColumnTurnTheDirectionEachTime)
{
    Fill(table, observer, { { 0, "a", "Bruno" }, { 0, "b", "anna" }, { 0, "c", "Carla" } });
    const Names descending { "Carla", "Bruno", "anna" };
    const Names ascending { "anna", "Bruno", "Carla" };
    for (const Names& expected : { descending, ascending, descending }) {
        ToggleSortColumn(state, table, 1);
        Names firstNames;
        for (int i = 0; i < table.Count(); ++i)
            firstNames.emplace_back(table.Row(i).SubItems[0]);
        EXPECT_EQ(firstNames, expected);
        EXPECT_EQ(state.SortColumn, 1);
    }
    // Each column keeps its own direction.
    EXPECT_EQ(state.SortDirections[1], -1);
    // Column 2 has not been clicked and still has its starting value 1, which is why the first
    // click on a column sorts it descending.
    EXPECT_EQ(state.SortDirections[2], 1);
    ToggleSortColumn(state, table, 2);
    EXPECT_EQ(state.SortDirections[2], -1);
    EXPECT_EQ(state.SortDirections[1], -1);
}

TEST_F(SortSearch, OrderAgreesWithCompareKeysWhateverTheKeysShare)
{
    // Keys from a few letters that fold, do not fold or sort around the folded ones, of every
    // length around the eight bytes that a sort compares at once.
    const std::string alphabet = std::string("aAbB_[\xE8\xC8 ") + '\0';
    std::vector<Contact> contacts;
    // A fixed seed gives the same contacts on each run, so a failure can be repeated.
    std::uint32_t seed = 1;
    for (int i = 0; i < 400; ++i) {
        // Every second key starts with the same eight bytes, so that its order has to be decided
        // by what follows them.
        std::string mail = i % 2 ? "ab_cd@x." : "";
        // Adds 0 to 13 letters, which gives keys shorter than, equal to and longer than eight
        // bytes.
        for (std::uint32_t n = seed % 14; n > 0; --n) {
            seed = seed * 1103515245u + 12345u;
            mail += alphabet[(seed >> 16) % alphabet.size()];
        }
        // Needed for the lengths to go on changing: after a length of 0 the loop has not moved the
        // seed, and without this step each later length would be 0 too.
        seed = seed * 1103515245u + 12345u;
        contacts.push_back({ 0, "s", "n", "", "", "", mail });
    }
    Fill(table, observer, contacts);
    for (const int direction : { -1, 1 }) {
        ToggleSortColumn(state, table, 5);
        ASSERT_EQ(state.SortDirections[5], direction);
        // Neighbours may be equal, as the keys can repeat. Multiplying by the direction lets one
        // check serve both orders: with -1 the earlier key must not be the smaller one.
        for (int i = 1; i < table.Count(); ++i)
            ASSERT_LE(CompareKeys(table.Row(i - 1).SubItems[4], table.Row(i).SubItems[4]) * direction, 0)
                << i;
    }
}

TEST_F(SortSearch, SortKeepsEachRowsSelectionAndRecordNumber)
{
    Fill(table, observer, { { 0, "a" }, { 0, "b" }, { 0, "c" } });
    table.Row(0).Selected = true; // "a", record 1
    ToggleSortColumn(state, table, 0);
    ASSERT_EQ(Surnames(table), (Names { "c", "b", "a" }));
    // The row moved from index 0 to 2 and took its selection and record number with it.
    EXPECT_TRUE(table.Row(2).Selected);
    EXPECT_EQ(table.Row(2).RecordNo, 1);
    EXPECT_EQ(table.SelectedCount(), 1);
}

// Surnames and first names holding "ross" in any case, and rows holding it elsewhere.
static const std::vector<Contact> RossBook = {
    { 3, "Rossi", "Mario" },
    { 1, "Bianchi", "Ambrosso" },
    { 0, "Neri", "Luca", "ross", "ross", "ross", "ross@x.it" },
    { 2, "gROSSo", "Anna" },
    { 5, "Verdi", "Carla" },
};

// Neri holds the text in the number and mail fields and is not found, since the search looks at
// surname and first name alone. The three found rows share one picture, so their captions decide
// among them: R, G, B. The others follow by their own keys, "5Verdi" before "0Neri".
TEST_F(SortSearch, FindMarksSurnameOrFirstNameMatchesAndBringsThemToTheTop)
{
    Fill(table, observer, RossBook);
    FindRows(state, table, "ross");
    // Found rows first, Z to A; the rest by group, then surname, descending.
    EXPECT_EQ(Surnames(table), (Names { "Rossi", "gROSSo", "Bianchi", "Verdi", "Neri" }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table.Row(i).Picture, FoundImage) << table.Row(i).Caption.View();
    EXPECT_EQ(table.Row(0).SavedPicture, 3);
    EXPECT_EQ(table.Row(1).SavedPicture, 2);
    EXPECT_EQ(table.Row(2).SavedPicture, 1);
    EXPECT_EQ(table.Row(3).Picture, 5);
    EXPECT_EQ(table.Row(4).Picture, 0);
    EXPECT_EQ(table.Row(4).SavedPicture, NoSavedPicture);
    EXPECT_EQ(state.SortColumn, 0);
    EXPECT_EQ(state.SortDirections[0], -1);
    EXPECT_EQ(observer.reorders, 1);
    // After the sort the view is asked to show row 0, where the first match now stands.
    EXPECT_EQ(observer.madeVisible, std::vector<int> { 0 });
}

// The rows already show FoundImage when the second search starts. Taking that as their group would
// lose the real one, so SavedPicture must still be 3, 2 and 1 afterwards.
TEST_F(SortSearch, SearchingAgainKeepsTheSavedPictures)
{
    Fill(table, observer, RossBook);
    FindRows(state, table, "ross");
    FindRows(state, table, "ROSS");
    EXPECT_EQ(Surnames(table), (Names { "Rossi", "gROSSo", "Bianchi", "Verdi", "Neri" }));
    EXPECT_EQ(table.Row(0).SavedPicture, 3);
    EXPECT_EQ(table.Row(1).SavedPicture, 2);
    EXPECT_EQ(table.Row(2).SavedPicture, 1);

    // A narrower search gives the others their group back.
    FindRows(state, table, "rossi");
    EXPECT_EQ(ByCaption(table, "Rossi").Picture, FoundImage);
    EXPECT_EQ(ByCaption(table, "Rossi").SavedPicture, 3);
    EXPECT_EQ(ByCaption(table, "gROSSo").Picture, 2);
    EXPECT_EQ(ByCaption(table, "gROSSo").SavedPicture, NoSavedPicture);
}

TEST_F(SortSearch, NoMatchOrEmptyTextRestoresPicturesWithoutSorting)
{
    for (const char* text : { "zzz", "" }) {
        // Each text gets a table, observer and state of its own, so the second pass does not start
        // from rows that the first has restored.
        ContactTable t;
        RecordingObserver o;
        SortState s;
        Fill(t, o, RossBook);
        FindRows(s, t, "ross");
        const Names order = Surnames(t);
        const int reorders = o.reorders;
        // Forgets the changes of the first search, leaving those of the second one to be checked.
        o.changed.clear();

        FindRows(s, t, text);
        EXPECT_EQ(Surnames(t), order) << text;
        EXPECT_EQ(o.reorders, reorders) << text;
        for (int i = 0; i < t.Count(); ++i) {
            // Fill numbers records from 1 in the order of RossBook, so RecordNo - 1 leads back to
            // the contact after the rows have been sorted.
            EXPECT_EQ(t.Row(i).Picture, RossBook[t.Row(i).RecordNo - 1u].group) << text;
            EXPECT_EQ(t.Row(i).SavedPicture, NoSavedPicture) << text;
        }
        EXPECT_EQ(o.changed, (std::vector<int> { 0, 1, 2 })) << text; // only the rows that were found
    }
}

TEST_F(SortSearch, AccentedLettersMatchOnlyThemselves)
{
    Fill(table, observer, { { 0, "Nicol\xE8" }, { 0, "NICOL\xC8" } });
    FindRows(state, table, "nicol\xE8");
    EXPECT_EQ(table.Row(0).Caption, "Nicol\xE8");
    EXPECT_EQ(table.Row(0).Picture, FoundImage);
    EXPECT_EQ(table.Row(1).Picture, 0);
}

// Found rows have no special place in the sort. FoundImage goes into the key like a group number,
// and its text falls between "7" and "9".
TEST_F(SortSearch, GroupNineComesBeforeTheFoundRows)
{
    Fill(table, observer, { { 0, "Rossi" }, { 9, "Zeta" }, { 7, "Cestinato" } });
    FindRows(state, table, "ross");
    EXPECT_EQ(Surnames(table), (Names { "Zeta", "Rossi", "Cestinato" }));
}

// The search has left column 0 descending, so the click turns it to ascending and the found rows
// go to the bottom.
TEST_F(SortSearch, SurnameClickAfterASearchSortsAscending)
{
    Fill(table, observer, RossBook);
    FindRows(state, table, "ross");
    ToggleSortColumn(state, table, 0);
    EXPECT_EQ(state.SortDirections[0], 1);
    EXPECT_EQ(Surnames(table), (Names { "Neri", "Verdi", "Bianchi", "gROSSo", "Rossi" }));
}

TEST_F(SortSearch, FindOnAnEmptyTableDoesNothing)
{
    // Set by hand, because Fill, which otherwise attaches the observer, is not used here.
    table.SetObserver(&observer);
    // Starting from descending, a search that turned the direction would leave 1 and be noticed.
    state.SortDirections[0] = -1;
    FindRows(state, table, "ross");
    EXPECT_EQ(state.SortDirections[0], -1);
    EXPECT_EQ(observer.reorders, 0);
    EXPECT_TRUE(observer.madeVisible.empty());
}

// Groups below zero are real values and must not be mistaken for the absence of a saved picture.
TEST_F(SortSearch, NegativeGroupGetsItsPictureBack)
{
    Fill(table, observer, { { -3, "Rossi" }, { -1, "Rosso" }, { 0, "Verdi" } });
    FindRows(state, table, "ross");
    FindRows(state, table, "verdi");
    EXPECT_EQ(ByCaption(table, "Rossi").Picture, -3);
    EXPECT_EQ(ByCaption(table, "Rosso").Picture, -1);
    EXPECT_EQ(ByCaption(table, "Rossi").SavedPicture, NoSavedPicture);
}

// A saved picture is given back only while the row still shows FoundImage. Rossetti was saved with
// 4 but now shows 6, so 6 stays. Rossi now shows TrashGroup and matches again, so TrashGroup
// replaces the 2 saved before and comes back when the search is cleared.
TEST_F(SortSearch, GroupSetSinceTheSearchIsNotOverwritten)
{
    Fill(table, observer, { { 2, "Rossi" }, { 4, "Rossetti" } });
    FindRows(state, table, "ross");
    ByCaption(table, "Rossi").Picture = TrashGroup; // trashed while found
    ByCaption(table, "Rossetti").Picture = 6; // saved in the editor with another group

    FindRows(state, table, "rossi");
    EXPECT_EQ(ByCaption(table, "Rossi").SavedPicture, TrashGroup);
    EXPECT_EQ(ByCaption(table, "Rossetti").Picture, 6);
    FindRows(state, table, "");
    EXPECT_EQ(ByCaption(table, "Rossi").Picture, TrashGroup);
}
