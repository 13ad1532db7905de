#pragma once

#include "base/run_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// A counted string as stored on disk: a length byte, then N bytes of text.
template <std::size_t N> struct CountedString {
    static constexpr std::size_t Capacity = N;

    std::uint8_t Length = 0;
    char Chars[N] = {};

    // The text; only meaningful once the length is known to fit (see ScrambleString).
    std::string_view View() const { return { Chars, Length <= N ? Length : N }; }
    std::string Str() const { return std::string(View()); }

    // Stores text cut to N characters. The unused bytes are zeroed, so nothing of an
    // earlier content lingers in the file.
    void Assign(std::string_view text)
    {
        const std::size_t n = text.size() < N ? text.size() : N;
        if (n > 0)
            std::memcpy(Chars, text.data(), n);
        std::memset(Chars + n, 0, N - n);
        Length = static_cast<std::uint8_t>(n);
    }
};

// The 450-byte record of a book file, header (record 0) or contact. The order on disk is
// phone, fax, mobile; the screens and the exchange file use phone, mobile, fax.
struct BookRecord {
    std::int8_t Group = 0;
    CountedString<12> Surname; // header: the password
    CountedString<12> FirstName; // header: group 0
    CountedString<15> Phone; // header: group 1
    CountedString<15> Fax; // header: group 3
    CountedString<12> Mobile; // header: group 2
    CountedString<40> Mail; // header: groups 4, 5 and 6, 12 characters each
    CountedString<80> PackedCaptions;
    CountedString<255> PackedValues;
};

inline constexpr std::size_t RecordSize = 450;
static_assert(sizeof(BookRecord) == RecordSize);
static_assert(std::is_trivially_copyable_v<BookRecord>);
static_assert(offsetof(BookRecord, Surname) == 1 && offsetof(BookRecord, FirstName) == 14
    && offsetof(BookRecord, Phone) == 27 && offsetof(BookRecord, Fax) == 43
    && offsetof(BookRecord, Mobile) == 59 && offsetof(BookRecord, Mail) == 72
    && offsetof(BookRecord, PackedCaptions) == 113 && offsetof(BookRecord, PackedValues) == 194);

// Groups 7 and up are the trash.
inline constexpr int TrashGroup = 7;

// XOR of character i (from 1) with i; its own inverse. A length beyond the capacity can only
// come from a damaged file and stops the command with "Range check error". Usable while
// compiling, so that built-in texts can be carried scrambled.
template <std::size_t N> constexpr void ScrambleString(CountedString<N>& s)
{
    if (s.Length > N)
        ThrowRangeError();
    for (std::size_t i = 1; i <= s.Length; ++i)
        s.Chars[i - 1] = static_cast<char>(static_cast<unsigned char>(s.Chars[i - 1]) ^ i);
}

// Scrambles (or unscrambles) the eight text fields; the group byte is left alone.
void ScrambleRecord(BookRecord& record);

// The whole capacity of a string as stored, unscrambled into plain: a fixed count, done eight
// bytes at a time against a mask of the positions, so that a large book is read at memory speed.
// The bytes past the length mean nothing.
template <std::size_t N> void UnscrambleChars(const CountedString<N>& s, char (&plain)[N])
{
    static constexpr auto mask = [] {
        std::array<unsigned char, N> m {};
        for (std::size_t i = 0; i < N; ++i)
            m[i] = static_cast<unsigned char>(i + 1);
        return m;
    }();
    const auto xorWord = [&](std::size_t at) {
        std::uint64_t word, key;
        std::memcpy(&word, s.Chars + at, 8);
        std::memcpy(&key, mask.data() + at, 8);
        word ^= key;
        std::memcpy(plain + at, &word, 8);
    };
    static_assert(N >= 8, "every field of a record holds a word at least");
    for (std::size_t at = 0; at + 8 <= N; at += 8)
        xorWord(at);
    // The last word overlaps the one before it where N is no multiple of 8; it writes the same bytes.
    if constexpr (N % 8 != 0)
        xorWord(N - 8);
}

// Stops with "Range check error" wherever ScrambleRecord would.
void CheckStoredLengths(const BookRecord& record);
