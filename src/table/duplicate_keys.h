#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The forms in which two texts of a contact count as the same for finding duplicates. Texts are
// Windows-1252 bytes as in the book. Each appends its form to out, so that a large book's keys
// are made in one buffer; the functions below return it as a string.

// Letters and digits only, lower case, accents taken off, ligatures as two letters: "D'Amato" and
// "DAMATO" both "damato", "Strau\xDF" "strauss".
void AppendFoldedName(std::string& out, std::string_view text);

// The digits of a number, a leading +39 or 0039 dropped: "+39 347 1234567" is "3471234567".
void AppendNumberDigits(std::string& out, std::string_view text);

// The digits (as AppendNumberDigits) of an extra field's text that is a number of atLeast digits
// or more: digits, spaces and the usual separators only. Nothing for any other text.
void AppendExtraNumberDigits(std::string& out, std::string_view text, std::size_t atLeast = 6);

// A mail address without its surrounding spaces, in lower case; nothing for a text that is no
// address (no "@" between two parts, or spaces inside).
void AppendFoldedMail(std::string& out, std::string_view text);

template <void (*Append)(std::string&, std::string_view)> std::string Formed(std::string_view text)
{
    std::string out;
    Append(out, text);
    return out;
}

inline std::string FoldedName(std::string_view text)
{
    return Formed<AppendFoldedName>(text);
}
inline std::string NumberDigits(std::string_view text)
{
    return Formed<AppendNumberDigits>(text);
}
inline std::string FoldedMail(std::string_view text)
{
    return Formed<AppendFoldedMail>(text);
}
inline std::string ExtraNumberDigits(std::string_view text, std::size_t atLeast = 6)
{
    std::string out;
    AppendExtraNumberDigits(out, text, atLeast);
    return out;
}

// The form in which two texts of a number field are the same: the digits (as NumberDigits), or
// the text as it is when it has none, so that "n.d." is a value of its own.
std::string NumberForm(std::string_view text);

// The form in which two texts of a mail field are the same: the address (as FoldedMail), or the
// text folded as a name when it is no address, or the text as it is when that leaves nothing.
std::string MailForm(std::string_view text);
