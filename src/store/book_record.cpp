#include "store/book_record.h"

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
