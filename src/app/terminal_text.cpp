#include "app/terminal_text.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Hex(unsigned char b)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", b);
    return text;
}

// Bytes of the UTF-8 sequence starting at i, 0 when none starts there.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

// U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
bool IsC1(std::string_view s, std::size_t i)
{
    return static_cast<unsigned char>(s[i]) == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
}

} // namespace

std::string TerminalName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        const std::size_t n = SequenceLength(name, i);
        if (b == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        const bool shown = n == 1 ? b >= 0x20 && b != 0x7F : n > 1 && !(n == 2 && IsC1(name, i));
        if (shown) {
            out += name.substr(i, n);
            i += n;
            continue;
        }
        for (const std::size_t end = i + std::max<std::size_t>(n, 1); i < end; ++i)
            out += Hex(static_cast<unsigned char>(name[i]));
    }
    return out;
}
