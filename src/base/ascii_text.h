#pragma once

// Case, blanks and UTF-8 checks on the texts every reader of cards and rows looks at.

#include <cstddef>
#include <string>
#include <string_view>

// ASCII only: card property names and column names are ASCII, and this runs for every line.
inline char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
bool IsValidUtf8(std::string_view bytes);
// The text after a UTF-8 byte order mark, if it starts with one.
std::string_view WithoutByteOrderMark(std::string_view text);
