#pragma once

#include <string>
#include <string_view>

class ContactTable;

// Mark letters of the table's "Mail" column: direct recipient, copy, blind copy. Commands 3,
// 4 and 5 use them in this order.
inline constexpr std::string_view MailMarkLetters = "MCB";

// Sets letter on every selected row, or clears it where it is already set. False when no row
// is selected.
[[nodiscard]] bool ToggleMailMark(ContactTable& table, char letter);

// The "mailto:" address of the marked rows' mail addresses, in display order, with the marks
// cleared. Addresses are percent-encoded as UTF-8, so that none of them can add recipients or
// header fields of its own; the separators ";", "?cc=" and "&bcc=" stand as they are.
std::string ComposeMail(ContactTable& table);
