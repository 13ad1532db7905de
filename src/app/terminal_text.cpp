/*
 * Makes a name printable in one pass: NextCharacter decodes at i and moves it on, and the bytes
 * passed over are either copied or escaped.
 */
#include "app/terminal_text.h"

#include "base/windows1252.h"

#include <cstdio>
#include <optional>

namespace {

std::string Hex(unsigned char b)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", b);
    return text;
}

// C0, DEL and the C1 controls, each in its shortest form: a terminal decodes no longer one.
bool IsControl(char32_t c, std::size_t length)
{
    // length is the number of bytes decoded: 0x1B in one byte is a control, and so is U+0085 in
    // two.
    return length == 1 ? c < 0x20 || c == 0x7F : length == 2 && c >= 0x80 && c < 0xA0;
}

} // namespace

std::string TerminalName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        if (name[i] == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        const std::size_t start = i;
        const std::optional<char32_t> c = NextCharacter(name, i);
        if (c && !IsControl(*c, i - start)) {
            out += name.substr(start, i - start);
            continue;
        }
        // Escaped byte by byte, so U+0085 comes out as \xc2\x85.
        for (std::size_t k = start; k < i; ++k)
            out += Hex(static_cast<unsigned char>(name[k]));
    }
    return out;
}
