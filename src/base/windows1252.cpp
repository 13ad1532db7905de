/*
 * Converts between Windows-1252 bytes and UTF-8 text by way of code points. Towards UTF-8 a byte
 * goes through Decode and AppendUtf8; on the way back NextCharacter takes one character at a time
 * and Encode finds its byte. Whatever walks UTF-8 here steps with NextCharacter, so converting,
 * counting and cutting agree on where a character ends, malformed bytes included.
 */
#include "base/windows1252.h"

#include <cstdint>

namespace {

// 0x80 to 0x9F; 0 marks the five codes Windows-1252 leaves undefined, which map to the C1 control
// of the same number as Qt's codec does.
constexpr char32_t HighTable[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

char32_t Decode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return HighTable[b - 0x80] ? HighTable[b - 0x80] : b;
    return b;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The "?" for a character without a byte looks like a real question mark, so a caller that must
// tell them apart looks at c too, as OutsideWindows1252 does.
char Encode(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        // The second test lets undefined codes survive a round trip: 0x81 decodes to U+0081 and
        // comes back as 0x81, while U+0080 becomes "?", since 0x80 is taken by U+20AC.
        if (HighTable[i] == c || (HighTable[i] == 0 && c == static_cast<char32_t>(0x80 + i)))
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

// i must be below utf8.size(); it moves on by at least one byte, so the callers' loops end.
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0
        : (b & 0xE0) == 0xC0   ? 1
        : (b & 0xF0) == 0xE0   ? 2
        : (b & 0xF8) == 0xF0   ? 3
                               : -1;
    // A sequence cut short by the end of the text loses only its first byte here: E2 82 at the end
    // counts as two malformed bytes.
    if (extra < 0 || utf8.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return std::nullopt;
    }
    // The mask keeps the lead byte's payload, 0x0F for three bytes: E2 82 AC starts as 2, grows to
    // 0x82 and ends as 0x20AC.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
        if ((cont & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again: C3
            // 41 gives one malformed byte, then "A".
            ++i;
            return std::nullopt;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

std::string Utf8FromWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    AppendUtf8FromWindows1252(out, bytes);
    return out;
}

void AppendUtf8FromWindows1252(std::string& out, std::string_view bytes)
{
    for (const char ch : bytes)
        AppendUtf8(out, Decode(static_cast<unsigned char>(ch)));
}

std::string Windows1252FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> c = NextCharacter(utf8, i);
        out += c ? Encode(*c) : '?';
    }
    return out;
}

std::string OutsideWindows1252(std::string_view utf8)
{
    std::u32string seen;
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCharacter(utf8, i).value_or(U'\uFFFD');
        // A real "?" fits, so it is told apart before Encode's answer is trusted.
        if ((c == '?' || Encode(c) != '?') || seen.find(c) != std::u32string::npos)
            continue;
        seen += c;
        AppendUtf8(out, c);
    }
    return out;
}

std::size_t CharacterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count)
        NextCharacter(utf8, i);
    return count;
}

std::string_view FirstCharacters(std::string_view utf8, std::size_t n)
{
    std::size_t end = 0;
    for (std::size_t count = 0; count < n && end < utf8.size(); ++count)
        NextCharacter(utf8, end);
    return utf8.substr(0, end);
}
