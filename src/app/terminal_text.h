#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// A file name for the terminal, one line: control characters (C0, DEL, C1) and bytes that are
// not UTF-8 become \xHH and a backslash "\\", so that a crafted name can neither move the
// cursor nor rewrite the screen.
std::string TerminalName(std::string_view name);

// value as one JSON line; DEL and the C1 controls are escaped as \u00XX like the C0 ones.
std::string JsonLine(const nlohmann::ordered_json& value);
