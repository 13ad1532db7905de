#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Book and exchange files hold Windows-1252; the screen and the companion tool speak UTF-8.
// The conversion happens only at that boundary.
std::string Utf8FromWindows1252(std::string_view bytes);
// The same, appended to out.
void AppendUtf8FromWindows1252(std::string& out, std::string_view bytes);
// A character that Windows-1252 cannot hold becomes "?"; so does malformed UTF-8.
std::string Windows1252FromUtf8(std::string_view utf8);

// The characters of utf8 that Windows-1252 cannot hold, each once, in their order, as UTF-8;
// empty when every one fits. Malformed UTF-8 counts as U+FFFD.
std::string OutsideWindows1252(std::string_view utf8);

// The number of characters of utf8; a malformed byte counts as one.
std::size_t CharacterCount(std::string_view utf8);
// The first n characters of utf8, never cut inside one.
std::string_view FirstCharacters(std::string_view utf8, std::size_t n);

// The character of utf8 at i, moving i past it; nothing for a malformed byte, which i skips.
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& i);
