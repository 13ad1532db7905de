#pragma once

#include "table/contact_table.h"

#include <optional>
#include <string>
#include <string_view>

// The application name handed to the telephony service with every call.
inline constexpr std::string_view DialAppName = "Quibro";

// What is dialled for a number as shown: its decimal digits alone, with a "+" standing
// anywhere before the first digit kept in front, so that an international number keeps its
// prefix. Without a digit, nothing.
std::string DialDigits(std::string_view number);

// The numbers of a contact that can be dialled.
enum class DialNumber : std::size_t { Phone = PhoneItem, Mobile = MobileItem };

// DialDigits of number of the topmost selected row; nothing when no row is selected.
std::optional<std::string> DialSelected(ContactTable& table, DialNumber number);
