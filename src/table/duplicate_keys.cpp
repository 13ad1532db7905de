/*
 * Turns names, numbers and mail addresses into byte strings that are equal when the values count
 * as the same. The appending functions write behind whatever out already holds, such as a letter
 * for the kind of key, and add nothing when a text has no such form, which callers detect by the
 * unchanged length. NumberForm and MailForm build on them for comparing single fields and fall
 * back to the text itself.
 */
#include "table/duplicate_keys.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view ItalianPrefix = "39";
constexpr std::string_view ItalianDialPrefix = "0039";

// Each Windows-1252 byte as FoldedName keeps it: a letter or digit in lower case and without its
// accent, a ligature as its two letters ("\xDF" as "ss"), nothing for a byte that is dropped.
struct Folded {
    char First = 0, Second = 0;
};

// Worked out at compile time; an entry left at zero marks a byte that is dropped.
constexpr std::array<Folded, 256> FoldTable = [] {
    std::array<Folded, 256> table {};
    for (int c = '0'; c <= '9'; ++c)
        table[c] = { static_cast<char>(c) };
    for (int c = 'a'; c <= 'z'; ++c) {
        table[c] = { static_cast<char>(c) };
        table[c - 'a' + 'A'] = { static_cast<char>(c) };
    }
    // The accented letters of Windows-1252, both cases, by their base letter.
    const auto fold = [&table](std::string_view bytes, char base, char second = 0) {
        // The cast matters: where char is signed, bytes from 0x80 up would be negative indexes.
        for (const char b : bytes)
            table[static_cast<unsigned char>(b)] = { base, second };
    };
    // The last byte is the ordinal sign ª, folded like its letter; º is likewise among those for
    // o.
    fold("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5\xAA", 'a');
    fold("\xC6\xE6", 'a', 'e');
    fold("\xC7\xE7", 'c');
    fold("\xD0\xF0", 'd');
    fold("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e');
    fold("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i');
    fold("\xD1\xF1", 'n');
    fold("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\xBA", 'o');
    fold("\x8C\x9C", 'o', 'e');
    fold("\x8A\x9A", 's');
    fold("\xDF", 's', 's');
    fold("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u');
    fold("\xDD\xFD\xFF\x9F", 'y');
    fold("\x8E\x9E", 'z');
    return table;
}();

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Room for size bytes at the end of out, written through the pointer returned; the caller ends
// out where it stopped writing.
char* RoomFor(std::string& out, std::size_t size)
{
    // Kept as an offset because resize may move the buffer. For the same reason the text being
    // read must not lie in out.
    const std::size_t start = out.size();
    out.resize(start + size);
    return out.data() + start;
}

void EndAt(std::string& out, const char* end)
{
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace

void AppendFoldedName(std::string& out, std::string_view text)
{
    // A byte gives two characters at most. "\xC6neas" gets room for 10, writes the 6 of "aeneas",
    // and EndAt cuts the rest.
    char* to = RoomFor(out, 2 * text.size());
    for (const char c : text) {
        const Folded f = FoldTable[static_cast<unsigned char>(c)];
        if (f.First)
            *to++ = f.First;
        if (f.Second)
            *to++ = f.Second;
    }
    EndAt(out, to);
}

void AppendNumberDigits(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    char* to = RoomFor(out, text.size());
    // Set only by a "+" met before any digit is written: "(+39) 02" sets it, "02+39" does not.
    bool plus = false;
    for (const char c : text) {
        if (IsDigit(c))
            *to++ = c;
        else if (c == '+' && to == out.data() + start)
            plus = true;
    }
    EndAt(out, to);
    const std::string_view digits = std::string_view(out).substr(start);
    // Both "+39 02" and "0039 02" become "02", while "39 02" stays "3902", as nothing marks its 39
    // as a prefix. A lone "+39" leaves nothing.
    if (plus && digits.starts_with(ItalianPrefix))
        out.erase(start, ItalianPrefix.size());
    else if (!plus && digits.starts_with(ItalianDialPrefix))
        out.erase(start, ItalianDialPrefix.size());
}

void AppendExtraNumberDigits(std::string& out, std::string_view text, std::size_t atLeast)
{
    constexpr std::string_view Separators = " +-./()";
    std::size_t count = 0;
    // One other character rejects the whole text before out is touched.
    for (const char c : text) {
        if (IsDigit(c))
            ++count;
        else if (Separators.find(c) == std::string_view::npos)
            return;
    }
    // Counts the digits before a prefix is dropped: "+39 1234" has 6 and passes the default, yet
    // appends only "1234".
    if (count >= std::max<std::size_t>(atLeast, 1))
        AppendNumberDigits(out, text);
}

void AppendFoldedMail(std::string& out, std::string_view text)
{
    const std::string_view mail = Trimmed(text);
    const std::size_t at = mail.find('@');
    // Rejects "@b", "ab" and "a@"; only the first "@" is looked at.
    if (at == 0 || at == std::string_view::npos || at + 1 == mail.size()
        || mail.find(' ') != std::string_view::npos)
        return;
    // Each byte gives exactly one, so the room is filled and needs no EndAt. Accented letters keep
    // their case.
    char* to = RoomFor(out, mail.size());
    for (const char c : mail)
        *to++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string NumberForm(std::string_view text)
{
    std::string digits = NumberDigits(text);
    return digits.empty() ? std::string(text) : digits;
}

std::string MailForm(std::string_view text)
{
    // "N.D." is no address and becomes "nd", while "--" folds to nothing and is returned as it is.
    if (std::string mail = FoldedMail(text); !mail.empty())
        return mail;
    std::string name = FoldedName(text);
    return name.empty() ? std::string(text) : name;
}
