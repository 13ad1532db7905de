#pragma once

#include <cstdint>

struct BookRecord;
class ContactTable;
struct ContactRow;

// A row built from an unscrambled record, not yet in any table; the mail mark is clear.
ContactRow RowFromRecord(const BookRecord& record, std::uint16_t recordNo);
ContactRow& AppendRecordRow(ContactTable& table, const BookRecord& record, std::uint16_t recordNo);
// Caption, picture and sub-items 0 to 4 of row from record; the mail mark is cleared.
void UpdateRowFromRecord(ContactTable& table, ContactRow& row, const BookRecord& record);
// The unscrambled record a row was read from still holds the contact the row shows, in its group
// (kept aside while a search marks the row as found): no other program changed it.
bool StillShows(const ContactRow& row, const BookRecord& record);
