#pragma once

#include "store/book_record.h"
#include "table/duplicate_groups.h"

#include <cstdint>
#include <vector>

struct BookState;
class ContactTable;

// The groups of one person among the contacts the table shows, their records read under the
// book's lock after its change check, in the order of the file; no link is made straight between
// two contacts kept apart for this book (DistinctPairs).
std::vector<DuplicateGroup> FindBookDuplicates(BookState& state, const ContactTable& table);

// The records (unscrambled) of these contacts of the table, read under the book's lock after its
// change check; a contact no longer in the table stops the command.
std::vector<BookRecord> ReadContacts(
    BookState& state, const ContactTable& table, const std::vector<std::uint16_t>& records);

// How many main and extra fields of the record hold a text: by default the merge keeps the
// fullest contact of a group.
std::size_t FilledFields(const BookRecord& plain);
