#pragma once

// A birthday typed the Italian way, as a date every vCard reader takes.

#include <optional>
#include <string>
#include <string_view>

// "21/03/1985", "21-03-1985", "21.3.1985" (day, month, a year of four digits): the date as
// "1985-03-21"; none for any other text or for a day that does not exist.
std::optional<std::string> IsoDateOfItalian(std::string_view text);
