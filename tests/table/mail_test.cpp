/*
 * Follows the mail marks from being set on rows to being used up by a mail. ToggleMailMark writes
 * or clears a mark on the selected rows; ComposeMail then gathers the addresses by mark, M to the
 * direct recipients, C to cc and B to bcc, encodes them into a mailto text and clears the marks.
 * Both report the rows they change to the table's observer, which the tests read back.
 */
#include "table/mail.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using MarkedRows = std::vector<std::pair<std::string, std::string>>; // mark, address

// Writes the marks straight into the rows once Fill has made them, without telling the observer.
// Its list of changes thus starts empty and later holds just what the tested call reported.
static void FillMarked(ContactTable& table, RecordingObserver& observer, const MarkedRows& rows)
{
    std::vector<Contact> contacts;
    for (const auto& row : rows)
        contacts.push_back({ 0, "s", "n", "", "", "", row.second });
    Fill(table, observer, contacts);
    // Fill appends one row per contact, so row i belongs to entry i of the list.
    for (std::size_t i = 0; i < rows.size(); ++i)
        table.Row(static_cast<int>(i)).SubItems.MailMark = rows[i].first;
}

class Mail : public testing::Test {
protected:
    ContactTable table;
    RecordingObserver observer;

    void Marked(const MarkedRows& rows) { FillMarked(table, observer, rows); }
    std::string Mark(int i) { return std::string(table.Row(i).SubItems.MailMark); }
};

TEST_F(Mail, ToggleWithoutSelectionReportsIt)
{
    Marked({ { "C", "a" } });
    EXPECT_FALSE(ToggleMailMark(table, 'M'));
    EXPECT_EQ(Mark(0), "C");
    EXPECT_TRUE(observer.changed.empty());
}

TEST_F(Mail, ToggleSetsReplacesAndClearsOnSelectedRowsOnly)
{
    Marked({ { "", "a" }, { "C", "b" }, { "B", "c" } });
    table.Row(0).Selected = true;
    table.Row(1).Selected = true;

    ASSERT_TRUE(ToggleMailMark(table, 'M'));
    EXPECT_EQ(Mark(0), "M");
    EXPECT_EQ(Mark(1), "M"); // "C" marked "M" becomes "M"
    EXPECT_EQ(Mark(2), "B");
    EXPECT_EQ(observer.changed, (std::vector<int> { 0, 1 }));

    // The selection is still in place and both rows now carry M, so the same call clears them.
    ASSERT_TRUE(ToggleMailMark(table, 'M'));
    EXPECT_EQ(Mark(0), "");
    EXPECT_EQ(Mark(1), "");
    EXPECT_EQ(Mark(2), "B");
}

// A separator goes in when the list already has text, whatever the new address is. "a" and then ""
// gives "a;", but "" and then "a" gives "a", because the list was still empty when the second
// address came.
TEST(ComposeMail, AddressListFromTheMarksInDisplayOrder)
{
    struct Case {
        const char* what;
        MarkedRows rows;
        std::string mailto;
    };
    const Case cases[] = {
        { "two direct recipients", { { "M", "a" }, { "M", "b" } }, "mailto:a;b?cc=&bcc=" },
        { "nothing marked", { { "", "a" } }, "mailto:?cc=&bcc=" },
        { "empty table", {}, "mailto:?cc=&bcc=" },
        { "each kind to its list, unmarked skipped",
            { { "B", "z@x.it" }, { "", "u@x.it" }, { "C", "c@x.it" }, { "M", "m@x.it" }, { "C", "d@x.it" } },
            "mailto:m@x.it?cc=c@x.it;d@x.it&bcc=z@x.it" },
        { "empty address while the list is empty adds nothing", { { "M", "" }, { "M", "a" } },
            "mailto:a?cc=&bcc=" },
        { "empty address after one adds a lone separator", { { "M", "a" }, { "M", "" } },
            "mailto:a;?cc=&bcc=" },
        { "empty address between two gives two separators", { { "C", "a" }, { "C", "" }, { "C", "b" } },
            "mailto:?cc=a;;b&bcc=" },
    };
    for (const Case& c : cases) {
        ContactTable table;
        RecordingObserver observer;
        // No row is selected here: the marks alone decide which addresses are taken.
        FillMarked(table, observer, c.rows);
        EXPECT_EQ(ComposeMail(table), c.mailto) << c.what;
    }
}

// Characters that separate addresses or start mailto fields must come out as percent codes, or one
// address could add recipients or a body. Bytes above ASCII are turned from Windows-1252 into
// UTF-8 first, so the single byte E8 becomes %C3%A8 and 80 becomes %E2%82%AC.
TEST(ComposeMail, EncodesWhatAnAddressCouldUseToChangeTheMail)
{
    const std::pair<std::string, std::string> cases[] = {
        { "o'neil+tag@x.it", "o'neil+tag@x.it" },
        { "a.b-c_d~e@[1.2.3.4]", "a.b-c_d~e@%5B1.2.3.4%5D" },
        { "a?body=x", "a%3Fbody%3Dx" },
        { "b&cc=evil@x", "b%26cc%3Devil@x" },
        { "c#d", "c%23d" },
        { "50%", "50%25" },
        { "x y", "x%20y" },
        { "a;b@x", "a%3Bb@x" },
        { "a,b@x", "a%2Cb@x" },
        { "<a@x>", "%3Ca@x%3E" },
        { "\"q\"@x", "%22q%22@x" },
        { "a/b\\c", "a%2Fb%5Cc" },
        { "\xE8@x", "%C3%A8@x" }, // è
        { "\x80", "%E2%82%AC" }, // euro sign
        { "a\tb\nc", "a%09b%0Ac" },
    };
    for (const auto& [address, encoded] : cases) {
        ContactTable table;
        RecordingObserver observer;
        // The mark B puts the address into the last list, so the expected text is a fixed start
        // followed by the encoded address.
        FillMarked(table, observer, { { "B", address } });
        EXPECT_EQ(ComposeMail(table), "mailto:?cc=&bcc=" + encoded) << address;
    }
}

TEST_F(Mail, ComposingClearsTheMarksSoASecondMailIsEmpty)
{
    Marked({ { "M", "a" }, { "", "b" }, { "C", "c" } });
    EXPECT_EQ(ComposeMail(table), "mailto:a?cc=c&bcc=");
    EXPECT_EQ(Mark(0), "");
    EXPECT_EQ(Mark(2), "");
    // Row 1 had no mark to clear and is not reported.
    EXPECT_EQ(observer.changed, (std::vector<int> { 0, 2 }));
    EXPECT_EQ(ComposeMail(table), "mailto:?cc=&bcc=");
}
