#pragma once

#include <string>
#include <string_view>

// A file name for the terminal, one line: control characters (C0, DEL, C1) and bytes that are
// not UTF-8 become \xHH and a backslash "\\", so that a crafted name can neither move the
// cursor nor rewrite the screen.
std::string TerminalName(std::string_view name);
