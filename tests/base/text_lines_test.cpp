// The lines of a file read in blocks: lines wholly inside a block and lines across one, with the
// "\n" as the last byte of a block or as the first of the next, empty lines at a block's edge,
// a last line without "\n" and a line too long, cut; the same when the lines take over a file
// that a reader began.

#include "base/text_lines.h"
#include "base/whole_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Block = 1 << 16;

// Lines of the given lengths, each of its own letter, ended by "\n" except the last when unended.
std::string TextOf(const std::vector<std::size_t>& lengths, bool lastEnded, std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        lines.push_back(std::string(lengths[i], static_cast<char>('a' + i % 26)));
        text += lines.back();
        if (lastEnded || i + 1 < lengths.size())
            text += '\n';
    }
    return text;
}

TEST(TextLines, GivesEveryLineWhereverTheBlocksEnd)
{
    std::vector<std::size_t> varied;
    for (std::size_t total = 0; total < 3 * Block; total += varied.back() + 1)
        varied.push_back(varied.size() * 37 % 301);
    const struct {
        const char* what;
        std::vector<std::size_t> lengths;
        bool lastEnded;
    } cases[] = {
        { "a \"\\n\" as the last byte of the block", { Block - 1, 5 }, true },
        { "a \"\\n\" as the first byte of the next", { Block, 5 }, true },
        { "an empty line at the block's edge", { Block - 1, 0, 0, 7 }, true },
        { "a line as long as a line may be, across the edge", { 10, TextLines::LineLimit, 3 }, true },
        { "a line longer than a line may be, cut", { 10, TextLines::LineLimit + 5, 3 }, true },
        { "a last line without \"\\n\" across the edge", { Block - 3, 10 }, false },
        { "lines of many lengths", varied, true },
    };
    // How much of the file a reader had read before the lines take it over: none when the lines
    // open it by name.
    const std::optional<std::size_t> aheads[] = { std::nullopt, 0, 1, 1000, Block, std::string::npos };
    TempBookDir dir;
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        const std::string text = TextOf(c.lengths, c.lastEnded, expected);
        WriteFileBytes("righe.txt", text);
        for (const std::optional<std::size_t> ahead : aheads) {
            SCOPED_TRACE(std::string(c.what) + ", read ahead " + (ahead ? std::to_string(*ahead) : "none"));
            FileText file("righe.txt");
            if (ahead)
                file.ReadUpTo(*ahead);
            TextLines lines = ahead ? TextLines(std::move(file), '|') : TextLines("righe.txt", '|');
            EXPECT_EQ(lines.Size(), text.size());
            std::vector<std::string> got;
            std::size_t end = 0;
            while (lines.Next()) {
                got.emplace_back(lines.Line());
                ASSERT_LT(got.size(), expected.size() + 1);
                const std::string& whole = expected[got.size() - 1];
                // Cut to what a line may hold, wherever it lies: even in a first block that holds the whole
                // file.
                EXPECT_EQ(lines.Cut(), whole.size() > TextLines::LineLimit);
                EXPECT_TRUE(got.back() == whole.substr(0, TextLines::LineLimit)) << "line " << got.size();
                end += whole.size() + 1;
                ASSERT_EQ(lines.Done(), std::min(end, text.size())) << "after line " << got.size();
            }
            EXPECT_EQ(got.size(), expected.size());
            lines.Close();
        }
    }
}

} // namespace
