#pragma once

#include "base/extra_fields.h"
#include "store/book_record.h"

#include <array>
#include <string>

inline constexpr std::size_t MainFieldCount = 6;

// The record's main fields in the editor's order: surname, first name, phone, mobile, fax,
// mail; f(index, counted string).
template <typename Record, typename F> void ForEachMainField(Record& r, F f)
{
    f(0, r.Surname);
    f(1, r.FirstName);
    f(2, r.Phone);
    f(3, r.Mobile);
    f(4, r.Fax);
    f(5, r.Mail);
}

// A contact as typed into the editor's boxes, in book bytes.
struct TypedContact {
    int Group = 0;
    std::array<std::string, MainFieldCount> MainFields;
    ExtraFieldTexts Extra;
};

// False when the extra fields' texts would be cut at what the record holds.
bool ExtraValuesFit(const ExtraFieldTexts& extra);

struct TypedRecord {
    BookRecord Record {};
    bool CaptionsCut = false; // the captions were longer than the record keeps
};

// The record of typed. Main fields longer than the record keeps are cut silently.
TypedRecord RecordFromTyped(const TypedContact& typed);
