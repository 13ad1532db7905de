#pragma once

#include "store/book_record.h"
#include "table/contact_row.h"

#include <array>
#include <string>
#include <string_view>

// The exchange text file: Windows-1252 bytes, one item a line, lines ended by CR LF, every
// field followed by "|" and never quoted.

// "#:" and groups 0 to 6, each as 12 characters and "#": 93 characters and CR LF.
void AppendGroupLine(std::string& out, const std::array<std::string, 8>& groupNames);

// The group number, ":", surname, first name, phone, mobile, fax and mail each with its "|",
// then the packed captions and texts as stored; CR LF.
void AppendContactLine(std::string& out, const BookRecord& record);

enum class LineKind { Skipped, Groups, Contact };

// A line (without its end) of more than 5 characters whose first character lies below ":"
// and whose second is ":" counts; "#" first makes it the group line.
LineKind KindOfLine(std::string_view line);

// Groups 0 to 6 from a group line: the 12 characters from position 13 i + 2, fewer where the
// line ends, padded with spaces.
std::array<std::string, 7> GroupNamesFromLine(std::string_view line);

// How far into a contact line the fields can reach: the group, ":" and 18 fields of up to
// 254 characters, each with its "|".
inline constexpr std::size_t ContactLineReach = 2 + 18 * 255;

// A contact line's fields where they lie in it, so that a duplicate costs no copy.
struct ContactLineFields {
    std::int8_t Group = 0;
    std::array<std::string_view, 6> Main; // surname, first name, phone, mobile, fax, mail
    std::string_view Extra; // what follows the mail's "|": captions, then texts
};

// The fields of a contact line. The group is the first character's code minus 48, so
// characters below "0" give negative groups. A field of 255 characters or more before its "|"
// throws "Range check error".
ContactLineFields FieldsOfContactLine(std::string_view line);
// The key of the row the contact would make: each field cut as the record holds it.
ContactKey KeyOfFields(const ContactLineFields& fields);
// The contact, every field of record set.
void RecordFromFields(const ContactLineFields& fields, BookRecord& record);
