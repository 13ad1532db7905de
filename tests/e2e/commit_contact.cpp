// commit_contact BOOK SURNAME FIELD VALUE: changes one field of the contact SURNAME through
// CommitRecord, as the record editor saves it. FIELD is phone, mail or group (7: the trash); texts
// are Windows-1252.

#include "book/commit.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "support/book_records.h"
#include "table/contact_table.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const std::string field = argv[3], value = argv[4];
    BookState state;
    ContactTable table;
    if (OpenBook(state, table, argv[1], "", TrashView::Show) != OpenResult::Opened)
        return 1;
    for (int i = 0; i < table.Count(); ++i) {
        if (table.Row(i).Caption != argv[2])
            continue;
        BookRecord record = ReadRecord(state, table.Row(i).RecordNo);
        if (field == "phone")
            record.Phone.Assign(value);
        else if (field == "group")
            record.Group = static_cast<std::int8_t>(std::stoi(value));
        else
            record.Mail.Assign(value);
        CommitRecord(state, table, record, &table.Row(i), CommitMode::Write);
        return 0;
    }
    std::fprintf(stderr, "no contact %s\n", argv[2]);
    return 1;
}
