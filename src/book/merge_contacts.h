#pragma once

#include "book/contact_name.h"
#include "book/open_book.h"
#include "store/book_record.h"

#include <string>
#include <vector>

struct BookState;
class ContactTable;
struct ContactRow;

// kept with others merged into it (all unscrambled): an empty main field takes the first value
// of the others; a value kept does not hold yet (numbers by their digits, a text without digits
// as it is, mails whatever their case, names folded) goes into a free extra field captioned by
// its field, an extra field by its own caption, also one left empty under a caption of the
// user's. A free extra field is empty under its form caption: one the user captioned is kept.
// The group is kept's. What does not fit throws RunError naming it and the contact.
BookRecord MergedRecord(const BookRecord& kept, const std::vector<BookRecord>& others);

// Merges the records of others into keep's and moves theirs to the trash, as one command under
// the book's write lock after its change check: nothing is written when a contact is in the trash
// or the merge does not fit. Rows named twice count once; the number of contacts merged into keep.
int MergeContacts(BookState& state, ContactTable& table, ContactRow& keep, std::vector<ContactRow*> others,
    TrashView trashView);
