// The table's row storage: rows made in blocks of the system's memory, across block boundaries,
// given back by Clear and by the table's end.

#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ContactRow RowNumbered(int i)
{
    ContactRow row;
    row.Caption = "Rossi" + std::to_string(i);
    // Long enough to fill most of the mail's room in the row.
    row.SubItems.Mail = "indirizzo.lungo." + std::to_string(i) + "@esempio.it";
    row.RecordNo = static_cast<std::uint16_t>(i + 1);
    return row;
}

void ExpectRows(const ContactTable& table, int count, const std::string& when)
{
    ASSERT_EQ(table.Count(), count) << when;
    for (int i = 0; i < count; ++i) {
        const ContactRow expected = RowNumbered(i);
        const ContactRow& row = table.Row(i);
        ASSERT_EQ(row.Caption, expected.Caption) << when << ", row " << i;
        ASSERT_EQ(row.SubItems[MailItem], expected.SubItems[MailItem]) << when << ", row " << i;
        ASSERT_EQ(row.RecordNo, expected.RecordNo) << when << ", row " << i;
        ASSERT_EQ(row.SubItems[FirstNameItem], "") << when << ", row " << i;
    }
}

} // namespace

TEST(ContactTable, RowsKeepTheirTextsAcrossBlocksThroughClearAndRefill)
{
    // A single row, a block and a bit, several blocks ending part-way into the last.
    const int counts[] = { 1, 9000, 30000, 0, 17477 };
    ContactTable table;
    for (const int count : counts) {
        const std::string when = std::to_string(count) + " rows";
        table.Clear();
        for (int i = 0; i < count; ++i)
            table.AppendRow(RowNumbered(i));
        ExpectRows(table, count, when);
    }
    // A removed row's slot stays in its block until Clear; the others keep their texts.
    table.RemoveRow(table.Row(0));
    ASSERT_EQ(table.Count(), 17476);
    EXPECT_EQ(table.Row(0).Caption, "Rossi1");
    EXPECT_EQ(table.Row(17475).SubItems[MailItem], "indirizzo.lungo.17476@esempio.it");
}

TEST(ContactRow, EachSubItemKeepsAsMuchAsItsFieldAndAnUnknownItemIsARangeError)
{
    // Item, a text too long for any field, and the width of the field it goes to.
    const std::pair<RowItem, std::size_t> widths[] = { { FirstNameItem, 12 }, { PhoneItem, 15 },
        { MobileItem, 12 }, { FaxItem, 15 }, { MailItem, 40 }, { MailMarkItem, 1 } };
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
    ContactRow row;
    for (const auto& [item, width] : widths) {
        row.SubItems.Set(item, text);
        EXPECT_EQ(row.SubItems[item], text.substr(0, width)) << item;
    }
    for (const auto& [item, width] : widths)
        EXPECT_EQ(row.SubItems[item], text.substr(0, width)) << item << " after the others were set";
    row.Caption = text;
    EXPECT_EQ(row.Caption, text.substr(0, 12));
    row.SubItems.Set(MailItem, "");
    EXPECT_TRUE(row.SubItems.Mail.empty());
    try {
        row.SubItems.Set(MailMarkItem + 1, "x");
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
}
