/*
 * Checks the layout of one 450-byte record: strings at fixed offsets, each a length byte followed
 * by characters XORed with their position, counted from 1. Applying the XOR again restores the
 * text, so one function both scrambles and unscrambles. The length bytes and the group byte stay
 * as they are.
 */
#include "store/book_record.h"
#include "support/book_builder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Bytes(const BookRecord& r)
{
    // Takes pointer and length, so zero bytes inside the record do not end the string.
    return { reinterpret_cast<const char*>(&r), RecordSize };
}

TEST(Scrambler, XorsEachCharacterWithItsPosition)
{
    CountedString<12> s;
    s.Assign("abc");
    ScrambleString(s);
    EXPECT_EQ(s.Length, 3);
    // 0x61 ^ 1, 0x62 ^ 2 and 0x63 ^ 3 all give 0x60.
    EXPECT_EQ(std::string(s.Chars, 3), std::string(3, '\x60'));
    EXPECT_EQ(s.Chars[3], 0) << "bytes after the text are not touched";
}

TEST(Scrambler, PositionTwoHundredIsXoredWithTwoHundred)
{
    CountedString<255> s;
    s.Assign(std::string(255, '\0'));
    ScrambleString(s);
    EXPECT_EQ(static_cast<unsigned char>(s.Chars[199]), 200);
    EXPECT_EQ(static_cast<unsigned char>(s.Chars[254]), 255);
}

template <std::size_t N> void ExpectRoundTripForEveryLength()
{
    for (std::size_t len = 0; len <= N; ++len) {
        CountedString<N> s;
        // Fills the whole capacity, not just the text, so that the comparison at the end also
        // catches a change past Length.
        for (std::size_t i = 0; i < N; ++i)
            s.Chars[i] = static_cast<char>(i * 37 + len);
        s.Length = static_cast<std::uint8_t>(len);
        const CountedString<N> before = s;
        ScrambleString(s);
        // An empty string has no character to change, so only longer ones must differ.
        if (len > 0) {
            EXPECT_NE(std::memcmp(&before, &s, sizeof s), 0) << "length " << len;
        }
        // The reader's way, a word at a time over the whole capacity, gives the same text.
        char plain[N];
        UnscrambleChars(s, plain);
        EXPECT_EQ(std::string_view(plain, len), before.View()) << "capacity " << N << " length " << len;
        ScrambleString(s);
        EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0) << "capacity " << N << " length " << len;
    }
}

TEST(Scrambler, TwiceRestoresEveryLengthOfEveryCapacity)
{
    // These are the capacities of the record's fields: 12 for the names and mobile, 15 for phone
    // and fax, 40 for mail, 80 for captions, 255 for values.
    ExpectRoundTripForEveryLength<12>();
    ExpectRoundTripForEveryLength<15>();
    ExpectRoundTripForEveryLength<40>();
    ExpectRoundTripForEveryLength<80>();
    ExpectRoundTripForEveryLength<255>();
}

TEST(Scrambler, LengthBeyondCapacityIsARangeError)
{
    BookRecord r = RecordOf({ 0, "Rossi", "Mario" });
    // Set directly, since Assign would cut the text to 40. Mail starts at offset 72, so a 41st
    // character would fall on byte 113, the length of the captions.
    r.Mail.Length = 41;
    try {
        ScrambleRecord(r);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
}

TEST(Record, FieldsSitAtTheirOffsetsScrambledAndTheGroupByteIsLeftAlone)
{
    BookRecord r = RecordOf({ -3, "Ab", "C", "12", "34", "56", "m@x", "c|", "v|" });
    ScrambleRecord(r);
    const std::string b = Bytes(r);
    std::string expected(RecordSize, '\0');
    expected[0] = '\xFD';
    // Builds a field by hand: "Ab" at offset 1 gives the bytes 02, 40 and 60 in hex. Whatever is
    // not put stays zero.
    auto put = [&](std::size_t offset, std::string_view text) {
        expected[offset] = static_cast<char>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            expected[offset + 1 + i] = static_cast<char>(text[i] ^ (i + 1));
    };
    put(1, "Ab");
    put(14, "C");
    put(27, "12"); // phone
    put(43, "56"); // fax comes before mobile on disk
    put(59, "34"); // mobile
    put(72, "m@x");
    put(113, "c|");
    put(194, "v|");
    EXPECT_EQ(b, expected);
}

TEST(Record, AssignCutsToTheCapacity)
{
    CountedString<12> s;
    s.Assign("Abcdefghijklmnopqrst");
    EXPECT_EQ(s.Str(), "Abcdefghijkl");
}

} // namespace
