// Lines ended by CR LF, LF, CR or CR CR LF, in a text and in a file read in blocks: a line end
// split over two blocks is still one, a line too long comes cut and the one after it whole; and
// values in other charsets as UTF-8.

#include "base/charsets.h"
#include "base/line_source.h"
#include "base/whole_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cases below place their line ends by this size, so it has to match the block the file reader
// uses; otherwise they still pass but no longer test a split.
constexpr std::size_t Block = 1 << 16;

// Each line is copied before the next call, so the results do not depend on how long a view stays
// valid. The source is read to its end, which lets the callers compare Done() with the full size.
std::vector<std::string> LinesOf(LineSource& source)
{
    std::vector<std::string> lines;
    std::string_view line;
    while (source.Next(line))
        lines.emplace_back(line);
    return lines;
}

TEST(LineSource, EveryLineEndInAnyMixEndsOneLine)
{
    // In the empty lines case LF ends "a", CR LF ends one empty line and the two CRs end one each,
    // which gives three empty lines before "b". Two CRs count as a single end only when LF
    // follows.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        { "CR LF", "a\r\nb\r\n", { "a", "b" } },
        { "LF", "a\nb", { "a", "b" } },
        { "CR", "a\rb\r", { "a", "b" } },
        { "CR CR LF, as iOS writes", "a\r\r\nb\r\r\n", { "a", "b" } },
        { "a mix", "a\r\r\nb\rc\nd\r\ne", { "a", "b", "c", "d", "e" } },
        { "empty lines", "a\n\r\n\r\rb", { "a", "", "", "", "b" } },
        { "CR CR and no LF is two ends", "a\r\rb", { "a", "", "b" } },
        { "nothing", "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextLineSource text(c.text);
        EXPECT_EQ(LinesOf(text), c.lines);
        EXPECT_EQ(text.Done(), c.text.size());
        TempBookDir dir;
        WriteFileBytes("righe.txt", c.text);
        FileText file("righe.txt");
        FileLineSource lines(file);
        EXPECT_EQ(LinesOf(lines), c.lines);
        EXPECT_EQ(lines.Done(), c.text.size());
    }
}

TEST(LineSource, AFileReadInBlocksGivesTheLinesOfTheText)
{
    // With Block - 1 letters the first CR is the last byte of the first block; with Block - 2 both
    // CRs are in it and LF opens the next. The reader must look past the block before it decides
    // how many lines have ended.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        { "CR LF split over two blocks", std::string(Block - 1, 'a') + "\r\nb\r\n" },
        { "CR CR LF split after the first CR", std::string(Block - 1, 'a') + "\r\r\nb\r\r\n" },
        { "CR CR LF split after the second CR", std::string(Block - 2, 'a') + "\r\r\nb" },
        { "a lone CR as a block's last byte", std::string(Block - 1, 'a') + "\rb\rc" },
        { "many lines ended by CR only",
            [] {
                std::string text;
                // About 319000 bytes, so the CR-only lines run over several blocks.
                for (int i = 0; i < 30000; ++i)
                    text += "riga " + std::to_string(i) + "\r";
                return text;
            }() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempBookDir dir;
        WriteFileBytes("righe.txt", c.text);
        // Bytes already taken by ReadUpTo must still come out as lines, whether the head is empty,
        // ends inside a line or fills a block.
        for (const std::size_t head : { std::size_t(0), std::size_t(5), Block }) {
            FileText file("righe.txt");
            file.ReadUpTo(head);
            FileLineSource lines(file);
            TextLineSource text(c.text);
            EXPECT_EQ(LinesOf(lines), LinesOf(text)) << "after a head of " << head;
            lines.Close();
        }
    }
}

TEST(LineSource, ALineTooLongComesCutAndTheNextWhole)
{
    TempBookDir dir;
    const std::string text = std::string(3 * Block + 7, 'x') + "\r\r\ndopo\r";
    WriteFileBytes("righe.txt", text);
    FileText file("righe.txt");
    FileLineSource lines(file);
    std::string_view line;
    ASSERT_TRUE(lines.Next(line));
    // The rest of the long line is passed over, and its CR CR LF still counts as one end: the next
    // line is "dopo", not an empty one.
    EXPECT_EQ(line, std::string(FileLineSource::LineLimit, 'x'));
    EXPECT_TRUE(lines.Cut());
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(line, "dopo");
    EXPECT_FALSE(lines.Cut());
    EXPECT_FALSE(lines.Next(line));
    // Done() counts the bytes passed over too, not just those handed out.
    EXPECT_EQ(lines.Done(), text.size());
}

TEST(CharsetDecoder, ValuesInOtherCharsetsBecomeUtf8)
{
    const struct {
        const char* charset;
        std::string bytes;
        bool known;
        std::string utf8;
    } cases[] = {
        { "SHIFT_JIS", "\x94\x5c\x93\x6f", true, "\xE8\x83\xBD\xE7\x99\xBB" }, // a trail byte 0x5C
        { "shift_jis", "\x94\x5c", true, "\xE8\x83\xBD" },
        { "ISO-8859-15", "5 \xa4", true, "5 \xE2\x82\xAC" },
        { "WINDOWS-1251", "\xcf\xe5\xf2\xf0", true, "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80" },
        { "UTF-8", "caf\xe8!", true, "caf\xEF\xBF\xBD!" }, // a byte of no character
        { "SHIFT_JIS", "a\x94", true, "a\xEF\xBF\xBD" }, // a character cut at the end
        { "X-NESSUNO", "abc", false, "prima" },
        { "UTF-8//IGNORE", "abc", false, "prima" },
        { "../../tmp/x", "abc", false, "prima" },
    };
    // One decoder serves every case, so changing charset between calls is tested as well.
    CharsetDecoder decoder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        // The starting text shows both outcomes: a known charset replaces it, an unknown one
        // returns false and leaves it alone.
        std::string utf8 = "prima";
        EXPECT_EQ(decoder.ToUtf8(c.charset, c.bytes, utf8), c.known);
        EXPECT_EQ(utf8, c.utf8);
    }
}

} // namespace
