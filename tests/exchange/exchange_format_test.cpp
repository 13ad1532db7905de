// A contact line's fields found where they lie, against a plain split of the same line item by
// item: "|" at every offset of the words and blocks they are looked for in, bytes next to "|" in
// value, lines that lack items, fields of 254 and 255 characters, and every line placed right
// before memory that may not be read.

#include "book/record_rows.h"
#include "exchange/exchange_format.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The line split as the format reads it, one find of "|" per item.
BookRecord PlainSplit(std::string_view line)
{
    std::string_view rest = line.substr(2);
    const auto take = [&rest] {
        const std::size_t bar = rest.find('|');
        if (bar == std::string_view::npos)
            return std::string_view {};
        const std::string_view item = rest.substr(0, bar);
        rest.remove_prefix(bar + 1);
        if (item.size() > 254)
            ThrowRangeError();
        return item;
    };
    BookRecord r {};
    r.Group = static_cast<std::int8_t>(static_cast<unsigned char>(line[0]) - '0');
    r.Surname.Assign(take());
    r.FirstName.Assign(take());
    r.Phone.Assign(take());
    r.Mobile.Assign(take());
    r.Fax.Assign(take());
    r.Mail.Assign(take());
    std::string captions, values;
    for (int i = 0; i < 6; ++i)
        captions += std::string(take()) + "|";
    for (int i = 0; i < 6; ++i)
        values += std::string(take()) + "|";
    r.PackedCaptions.Assign(captions);
    r.PackedValues.Assign(values);
    return r;
}

// A text that ends where a page that may not be read begins.
class GuardedText {
public:
    GuardedText()
        : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)))
    {
        void* at = mmap(nullptr, 4 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(at, MAP_FAILED);
        base_ = static_cast<char*>(at);
        EXPECT_EQ(mprotect(base_ + 3 * page_, page_, PROT_NONE), 0);
    }
    ~GuardedText() { munmap(base_, 4 * page_); }
    std::string_view Place(const std::string& text)
    {
        char* to = base_ + 3 * page_ - text.size();
        std::memcpy(to, text.data(), text.size());
        return { to, text.size() };
    }

private:
    std::size_t page_;
    char* base_ = nullptr;
};

// Fields of many lengths, so that each "|" falls at every offset; the bytes next to "|" in
// value, and a zero, stand for the text.
std::vector<std::string> LinesOfEveryShape()
{
    const std::string filler = std::string("a\xFC}{\xFF;") + '\0';
    std::vector<std::string> lines;
    for (int first = 0; first <= 72; ++first) {
        for (const int items : { 0, 1, 5, 6, 7, 11, 12, 13, 17, 18, 21 }) {
            std::string line = std::to_string(first % 10) + ":";
            for (int i = 0; i < items; ++i) {
                const int length = i == 0 ? first : (first * 7 + i * 5) % 23;
                for (int k = 0; k < length; ++k)
                    line += filler[static_cast<std::size_t>(k + i) % filler.size()];
                line += '|';
            }
            line += first % 3 == 0 ? "" : "coda senza barra";
            lines.push_back(line.size() >= 6 ? line : line + "xxxx");
        }
    }
    // Fields of 254 characters pass, and one of 255 before its "|" stops, wherever it lies;
    // after the eighteenth "|" nothing is measured.
    for (const int at : { 0, 5, 6, 11, 12, 17, 18 }) {
        for (const std::size_t length : { 254, 255 }) {
            for (const int items : { at + 1, 19 }) { // the line ends after it, or goes on
                std::string line = "1:";
                for (int i = 0; i < items; ++i)
                    line += (i == at ? std::string(length, 'L') : "f" + std::to_string(i)) + "|";
                lines.push_back(line);
            }
        }
    }
    return lines;
}

TEST(ExchangeFormat, ContactLineFieldsAreThoseOfThePlainSplit)
{
    GuardedText guarded;
    for (const std::string& text : LinesOfEveryShape()) {
        SCOPED_TRACE(text);
        ASSERT_EQ(KindOfLine(text), LineKind::Contact);
        const std::string_view line = guarded.Place(text);
        BookRecord expected {};
        const std::string plainError = ErrorOf([&] { expected = PlainSplit(line); });
        ContactLineFields fields;
        ASSERT_EQ(ErrorOf([&] { fields = FieldsOfContactLine(line); }), plainError);
        if (!plainError.empty())
            continue;
        BookRecord record {};
        RecordFromFields(fields, record);
        EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
        // The key a duplicate is found by is the key of the row the record makes.
        EXPECT_EQ(KeyOfFields(fields), KeyOfRecord(record));
    }
}

} // namespace
