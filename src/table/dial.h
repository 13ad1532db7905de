#pragma once

#include <optional>
#include <string>
#include <string_view>

class ContactTable;

// The application name handed to the telephony service with every call.
inline constexpr std::string_view DialAppName = "Quibro";

// What is dialled for a number as shown: its decimal digits alone, with a "+" standing
// anywhere before the first digit kept in front, so that an international number keeps its
// prefix. Without a digit, nothing.
std::string DialDigits(std::string_view number);

// DialDigits of sub-item subItem (1 phone, 2 mobile) of the topmost selected row; nothing
// when no row is selected.
std::optional<std::string> DialSelected(ContactTable& table, int subItem);
