#include "book/record_rows.h"

#include "store/book_record.h"
#include "table/contact_table.h"

ContactRow RowFromRecord(const BookRecord& r, std::uint16_t recordNo)
{
    ContactRow row;
    row.Caption = r.Surname.Str();
    row.Picture = r.Group;
    row.SubItems[FirstNameItem] = r.FirstName.Str();
    row.SubItems[PhoneItem] = r.Phone.Str();
    row.SubItems[MobileItem] = r.Mobile.Str();
    row.SubItems[FaxItem] = r.Fax.Str();
    row.SubItems[MailItem] = r.Mail.Str();
    row.RecordNo = recordNo;
    return row;
}

ContactRow& AppendRecordRow(ContactTable& table, const BookRecord& record, std::uint16_t recordNo)
{
    return table.AppendRow(RowFromRecord(record, recordNo));
}

void UpdateRowFromRecord(ContactTable& table, ContactRow& row, const BookRecord& record)
{
    table.UpdateRow(row, RowFromRecord(record, row.RecordNo));
}

bool StillShows(const ContactRow& row, const BookRecord& record)
{
    const int group = row.Picture == FoundImage && row.SavedPicture != NoSavedPicture ? row.SavedPicture : row.Picture;
    return record.Group == group && ContactTable::SameContact(RowFromRecord(record, row.RecordNo), row);
}
