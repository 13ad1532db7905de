#pragma once

// Phone numbers written to fit their field without ringing somebody else: a number is never cut,
// only written in a shorter form of the same number.

#include <cstddef>
#include <string>
#include <string_view>

// Without spaces, dots, dashes and brackets.
std::string CompactNumber(std::string_view number);

// An Italian number (+39 or 0039, then the national number) in its national form, compacted:
// the same number for anyone who dials from Italy. Empty for any other number.
std::string ItalianNationalForm(std::string_view number);

struct FittedNumber {
    enum Form { AsWritten, Compacted, National, TooLong };
    Form How = AsWritten;
    std::string Text; // what goes into the field; for TooLong the number as written
};

// number as written when it fits width bytes, else compacted, else in its national form.
FittedNumber FitNumber(std::string_view number, std::size_t width);

// The form that one number takes however it is written: the national form of an Italian number,
// any other compacted.
std::string NumberKey(std::string_view number);

// Whether a and b are one number: equal once compacted, or one Italian number in its national
// and international forms.
bool SameNumber(std::string_view a, std::string_view b);

// The report line's reason for a number written Compacted or National into field ("Cellulare"):
// its kind first, alike for every contact, then what was written.
std::string FittedNumberReason(std::string_view field, const FittedNumber& fitted);
