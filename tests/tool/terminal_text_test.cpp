// What the tool prints of a name that any program may have made: every byte that could move the
// cursor or is no UTF-8 comes out as \xHH, and a backslash doubled, so the line reads back.

#include "app/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalName, EscapesControlsAndBytesThatAreNoUtf8)
{
    const struct {
        const char* what;
        std::string name, shown;
    } cases[] = {
        { "plain ASCII", "Casa.pab", "Casa.pab" },
        { "two, three and four bytes", "Citt\xc3\xa0 \xe2\x82\xac \xf0\x9f\x93\x92",
            "Citt\xc3\xa0 \xe2\x82\xac \xf0\x9f\x93\x92" },
        { "the first and last characters after the C1 controls", "\xc2\xa0\xdf\xbf", "\xc2\xa0\xdf\xbf" },
        { "a backslash", "a\\x41", "a\\\\x41" },
        { "C0 controls", std::string("\0\t\x1b[2J\x1f", 7), "\\x00\\x09\\x1b[2J\\x1f" },
        { "DEL", "canc\x7f", "canc\\x7f" },
        { "the C1 controls at both ends", "\xc2\x80\xc2\x9b\xc2\x9f", "\\xc2\\x80\\xc2\\x9b\\xc2\\x9f" },
        { "a lone continuation byte", "crudo\x9b", "crudo\\x9b" },
        { "bytes that start nothing", "\xf8\xff", "\\xf8\\xff" },
        { "a sequence cut by the end", "euro\xe2\x82", "euro\\xe2\\x82" },
        { "a sequence cut by ASCII",
            "\xe2\x82"
            "A",
            "\\xe2\\x82A" },
        { "a four-byte sequence cut by a lead byte", "\xf0\x9f\xc3\xa0", "\\xf0\\x9f\xc3\xa0" },
        // No terminal decodes an overlong form, so it cannot act as the control it spells.
        { "an overlong ESC", "\xc0\x9b", "\xc0\x9b" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TerminalName(c.name), c.shown);
    }
}

} // namespace
