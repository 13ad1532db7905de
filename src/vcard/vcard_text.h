#pragma once

// The line level of a vCard: unfolding, folding, escapes. Used by the card reader and writer and
// by code that takes values apart (vcard_card.h brings it in).

#include "base/ascii_text.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LineSource;

// One property line after unfolding, with the physical line it starts on.
struct LogicalLine {
    std::string_view Text; // valid during the call only
    std::size_t Line = 0;
    std::size_t End = 0; // offset in the text just after the line
};

// Calls take for every logical line: a BOM is skipped, a line starting with a space or a tab
// continues the one before, and a quoted-printable value ending in "=" continues on the next line
// (its soft break kept for the decoder). A vCard 2.1 base64 value goes on over the lines that hold
// no ":" up to a blank line. A logical line keeps its first LogicalLineLimit bytes: no field of
// the book holds more, and a photo is passed over anyway.
inline constexpr std::size_t LogicalLineLimit = 1 << 16;
void ForEachLogicalLine(LineSource& lines, const std::function<void(const LogicalLine&)>& take);
// The same over the lines of a text.
void ForEachLogicalLine(std::string_view text, const std::function<void(const LogicalLine&)>& take);

// A property line written in three steps: "group.NAME" (returns where the line starts), each
// ";NAME=value" (quoted where it must be), then ":value" and the line end, folded at 75 octets.
std::size_t AppendPropertyHead(std::string& out, std::string_view group, std::string_view name);
void AppendParameter(std::string& out, std::string_view name, std::string_view value);
void AppendPropertyValue(std::string& out, std::size_t start, std::string_view value);
// The last step for a value already appended after its ":": the line from start is folded in
// place and ended.
void EndPropertyLine(std::string& out, std::size_t start);

// Text escaping: "\\", "\,", "\;" and "\n" for a line break.
std::string EscapeText(std::string_view text);
void AppendEscaped(std::string& out, std::string_view text);
// The same for a Windows-1252 text, which goes out as UTF-8.
void AppendEscapedFromWindows1252(std::string& out, std::string_view windows1252);
// Undoes EscapeText; "\N" is a line break too, and an unknown escape keeps its character.
std::string UnescapeText(std::string_view value);
// The same as a view: value itself when it holds no escape, else room written over.
std::string_view UnescapeText(std::string_view value, std::string& room);
// Where the first separator of value from start on stands that no backslash escapes;
// value.size() when there is none. A lone backslash at the end escapes nothing and stays a
// character of the last part, as a lenient reader takes it.
std::size_t FindUnescaped(std::string_view value, char separator, std::size_t start = 0);
// The components of a structured value (N, ADR, ORG), split on unescaped ";", each unescaped.
std::vector<std::string> SplitComponents(std::string_view value);
// The items of a list value (CATEGORIES), split on unescaped ",", each unescaped.
std::vector<std::string> SplitList(std::string_view value);

// Quoted-printable decoding: "=XX" bytes, "=" at a line end (soft break) removed.
std::string DecodeQuotedPrintable(std::string_view value);
