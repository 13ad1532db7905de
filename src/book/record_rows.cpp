#include "book/record_rows.h"

#include "store/book_record.h"
#include "table/contact_table.h"

namespace {

template <typename Text>
ContactRow MakeRow(const BookRecord& r, std::uint16_t recordNo, Text text)
{
    ContactRow row;
    row.Caption = text(r.Surname);
    row.Picture = r.Group;
    row.SubItems[FirstNameItem] = text(r.FirstName);
    row.SubItems[PhoneItem] = text(r.Phone);
    row.SubItems[MobileItem] = text(r.Mobile);
    row.SubItems[FaxItem] = text(r.Fax);
    row.SubItems[MailItem] = text(r.Mail);
    row.RecordNo = recordNo;
    return row;
}

} // namespace

ContactKey KeyOfRecord(const BookRecord& r)
{
    return { r.Surname.View(), r.FirstName.View(), r.Phone.View(), r.Mobile.View(), r.Fax.View(), r.Mail.View() };
}

ContactRow RowFromRecord(const BookRecord& r, std::uint16_t recordNo)
{
    return MakeRow(r, recordNo, [](const auto& s) { return s.Str(); });
}

ContactRow& AppendStoredRecordRow(ContactTable& table, const BookRecord& stored, std::uint16_t recordNo)
{
    return table.AppendRow(MakeRow(stored, recordNo, [](const auto& s) { return UnscrambledText(s); }));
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
    return record.Group == group && KeyOfRecord(record) == KeyOf(row);
}
