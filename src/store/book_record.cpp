/*
 * Applies the string XOR and its length check to each of the eight text fields in turn, so a text
 * field added to BookRecord needs a line in both functions.
 */
#include "store/book_record.h"

// A bad length throws midway: fields before it are already switched, the rest are not.
void ScrambleRecord(BookRecord& r)
{
    ScrambleString(r.Surname);
    ScrambleString(r.FirstName);
    ScrambleString(r.Phone);
    ScrambleString(r.Fax);
    ScrambleString(r.Mobile);
    ScrambleString(r.Mail);
    ScrambleString(r.PackedCaptions);
    ScrambleString(r.PackedValues);
}

void CheckStoredLengths(const BookRecord& r)
{
    const auto check = [](const auto& s) {
        if (s.Length > s.Capacity)
            ThrowRangeError();
    };
    check(r.Surname);
    check(r.FirstName);
    check(r.Phone);
    check(r.Fax);
    check(r.Mobile);
    check(r.Mail);
    check(r.PackedCaptions);
    check(r.PackedValues);
}
