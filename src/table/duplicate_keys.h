#pragma once

#include <string>
#include <string_view>

// The forms in which two texts of a contact count as the same for finding duplicates. Texts are
// Windows-1252 bytes as in the book.

// Letters and digits only, lower case, accents taken off: "D'Amato" and "DAMATO" both "damato".
std::string FoldedName(std::string_view text);

// The digits of a number, a leading +39 or 0039 dropped: "+39 347 1234567" is "3471234567".
std::string NumberDigits(std::string_view text);

// The digits (as NumberDigits) of an extra field's text that is a number of atLeast digits or more:
// digits, spaces and the usual separators only. Empty for any other text.
std::string ExtraNumberDigits(std::string_view text, std::size_t atLeast = 6);

// A mail address without its surrounding spaces, in lower case; empty for a text that is no
// address (no "@" between two parts, or spaces inside).
std::string FoldedMail(std::string_view text);
