/*
 * Checks how a typed phone text is reduced to what can be dialled, and from which row of the table
 * the number is taken.
 */
#include "table/dial.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

TEST(DialDigits, KeepsDigitsAndALeadingPlus)
{
    // A plus survives when no digit has been kept before it: "tel. +39 333" gives "+39333", but
    // "39+02" loses its plus. A plus with no digit after it gives an empty text.
    const std::pair<std::string, std::string> cases[] = {
        { "02/123 456", "02123456" }, { "02-123.456", "02123456" }, { "casa", "" }, { "", "" },
        { "+39 02 1234567", "+39021234567" }, { "0039 02 1234567", "0039021234567" },
        { "(+39) 333-1234", "+393331234" }, { "tel. +39 333", "+39333" }, { "++39", "+39" },
        { "39+02", "3902" }, { "+39 +02", "+3902" }, { "+", "" },
        { "\xB2"
          "3",
            "3" }, // superscript two is no digit
    };
    for (const auto& [number, digits] : cases)
        EXPECT_EQ(DialDigits(number), digits) << number;
}

TEST(DialSelected, TopmostSelectedRowsPhoneOrMobile)
{
    ContactTable table;
    RecordingObserver observer;
    Fill(table, observer,
        { { 0, "a", "", "011 1", "333 1" }, { 0, "b", "", "022 2", "+39 333 2" }, { 0, "c", "", "033 3" } });
    EXPECT_EQ(DialSelected(table, DialNumber::Phone), std::nullopt);

    // The lower row is selected first, so the result shows that display order decides and not the
    // order of selecting.
    table.Row(2).Selected = true;
    table.Row(1).Selected = true;
    EXPECT_EQ(DialSelected(table, DialNumber::Phone), "0222");
    EXPECT_EQ(DialSelected(table, DialNumber::Mobile), "+393332");
}
