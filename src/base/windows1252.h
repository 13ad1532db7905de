#pragma once

#include <string>
#include <string_view>

// Book and exchange files hold Windows-1252; the screen and the companion tool speak UTF-8.
// The conversion happens only at that boundary.
std::string Utf8FromWindows1252(std::string_view bytes);
// A character that Windows-1252 cannot hold becomes "?"; so does malformed UTF-8.
std::string Windows1252FromUtf8(std::string_view utf8);
