#include "ui/widgets/marquee_lines.h"

namespace {

// Scrambled while compiling, so the program holds the scrambled bytes only. Texts are
// Windows-1252.
template <std::size_t Size> consteval MarqueeLine Scrambled(const char (&text)[Size])
{
    static_assert(Size - 1 <= MarqueeLine::Capacity);
    MarqueeLine line;
    line.Length = static_cast<std::uint8_t>(Size - 1);
    for (std::size_t i = 0; i + 1 < Size; ++i)
        line.Chars[i] = text[i];
    ScrambleString(line);
    return line;
}

bool unscrambled = false;

} // namespace

// A click opens the first 20 characters of line 1: the address, until the project has a home page.
std::array<MarqueeLine, 3> MarqueeLines = {
    Scrambled("https://example.org/ - novit\xE0 e nuove versioni"),
    Scrambled("Quibro rubrica: gratuita, piccola e veloce"),
    Scrambled("Un clic qui apre la pagina web di Quibro"),
};

void UnscrambleMarqueeLines()
{
    if (unscrambled)
        return;
    for (MarqueeLine& line : MarqueeLines)
        ScrambleString(line);
    unscrambled = true;
}
