/*
 * Turns book records into contact table rows, and checks a row against its record before the
 * record is used. Appending and updating share one row builder, which is handed the way to take a
 * text: copied from an unscrambled record, or unscrambled on the way from a stored one. Going back
 * from a row to its record relies on the record number the row carries.
 */
#include "book/record_rows.h"

#include "store/book_files.h"
#include "store/book_record.h"
#include "store/checked_book_lock.h"
#include "table/contact_table.h"

namespace {

template <std::size_t N> void Take(ShortText<N>& to, const CountedString<N>& from)
{
    to = from.View();
}

// A stored (scrambled) field, unscrambled straight into the row.
template <std::size_t N> void TakeStored(ShortText<N>& to, const CountedString<N>& stored)
{
    // The stored length is used as it is, so it must not exceed N; Load runs CheckStoredLengths on
    // the record first.
    char plain[N];
    UnscrambleChars(stored, plain);
    to.AssignWhole(plain, stored.Length);
}

// The row's texts take the record's fields whole: each is as wide as its field.
template <typename TakeText> ContactRow MakeRow(const BookRecord& r, std::uint16_t recordNo, TakeText take)
{
    ContactRow row;
    take(row.Caption, r.Surname);
    // Taken as it is for stored records too: the group byte is not scrambled, and Load compares it
    // in the raw record.
    row.Picture = r.Group;
    take(row.SubItems.FirstName, r.FirstName);
    take(row.SubItems.Phone, r.Phone);
    take(row.SubItems.Mobile, r.Mobile);
    take(row.SubItems.Fax, r.Fax);
    take(row.SubItems.Mail, r.Mail);
    row.RecordNo = recordNo;
    return row;
}

// A row built from an unscrambled record, not yet in any table; the mail mark is clear.
ContactRow RowFromRecord(const BookRecord& r, std::uint16_t recordNo)
{
    return MakeRow(r, recordNo, [](auto& to, const auto& from) { Take(to, from); });
}

} // namespace

ContactKey KeyOfRecord(const BookRecord& r)
{
    return { r.Surname.View(), r.FirstName.View(), r.Phone.View(), r.Mobile.View(), r.Fax.View(),
        r.Mail.View() };
}

// recordNo is the record's place in the file, the header being 0: when Load hides a trashed record
// 1, the next contact still gets 2, and ReadShownRecord reads by that number.
ContactRow& AppendStoredRecordRow(ContactTable& table, const BookRecord& stored, std::uint16_t recordNo)
{
    return table.AppendRow(
        MakeRow(stored, recordNo, [](auto& to, const auto& from) { TakeStored(to, from); }));
}

ContactRow& AppendRecordRow(ContactTable& table, const BookRecord& record, std::uint16_t recordNo)
{
    return table.AppendRow(RowFromRecord(record, recordNo));
}

void UpdateRowFromRecord(ContactTable& table, ContactRow& row, const BookRecord& record)
{
    table.UpdateRow(row, RowFromRecord(record, row.RecordNo));
}

BookRecord ReadShownRecord(const BookFile& file, const ContactRow& row)
{
    const BookRecord record = ReadRecord(file, row.RecordNo);
    // A row of group 2 marked as found has FoundImage as its picture and 2 in SavedPicture, so 2
    // is compared with the record.
    const int group
        = row.Picture == FoundImage && row.SavedPicture != NoSavedPicture ? row.SavedPicture : row.Picture;
    // The key holds only the six main texts, so the group is compared on its own.
    if (record.Group != group || KeyOfRecord(record) != KeyOf(row))
        throw BookChanged();
    return record;
}
