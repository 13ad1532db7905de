#pragma once

#include "table/contact_row.h"

#include <cstdint>

class BookFile;
struct BookRecord;
class ContactTable;

// The key a row built from the unscrambled record would have.
ContactKey KeyOfRecord(const BookRecord& record);
ContactRow& AppendRecordRow(ContactTable& table, const BookRecord& record, std::uint16_t recordNo);
// The same from a record as stored (scrambled), whose lengths the caller has checked.
ContactRow& AppendStoredRecordRow(ContactTable& table, const BookRecord& stored, std::uint16_t recordNo);
// Caption, picture and sub-items 0 to 4 of row from record; the mail mark is cleared.
void UpdateRowFromRecord(ContactTable& table, ContactRow& row, const BookRecord& record);
// The row's record read from file, unscrambled; throws BookChanged unless it still holds the
// contact the row shows, in its group (kept aside while a search marks the row as found):
// another program changed it.
BookRecord ReadShownRecord(const BookFile& file, const ContactRow& row);
