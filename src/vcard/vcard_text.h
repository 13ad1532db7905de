#pragma once

// The line level of a vCard: unfolding, content lines, escapes. Used by the card reader and
// writer; the parts other code needs are declared in vcard_card.h.

#include "vcard_card.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
bool IsValidUtf8(std::string_view bytes);

// One property line after unfolding, with the physical line it starts on.
struct LogicalLine {
    std::string Text;
    std::size_t Line = 0;
    std::size_t End = 0;  // offset in the text just after the line
};

// Calls take for every logical line of text: a BOM is skipped, CR LF or LF end lines, a line
// starting with a space or a tab continues the one before, and a quoted-printable value ending
// in "=" continues on the next line (its soft break kept for the decoder). A vCard 2.1 base64
// value goes on over the lines that hold no ":" up to a blank line.
void ForEachLogicalLine(std::string_view text, const std::function<void(const LogicalLine&)>& take);

// "group.NAME;PARAM=value;BARE:value" into a property (names upper case, value as written), or
// nothing when the line is no property.
std::optional<VCardProperty> ParseContentLine(std::string_view line);
