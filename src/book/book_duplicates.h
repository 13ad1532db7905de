#pragma once

#include "book/distinct_pairs.h"
#include "store/book_record.h"
#include "table/duplicate_groups.h"

#include <cstdint>
#include <vector>

struct BookState;
class ContactTable;

// Contacts of a book, unscrambled: Records[i] is record Numbers[i].
struct ShownContacts {
    std::vector<std::uint16_t> Numbers;
    std::vector<BookRecord> Records;
};

// The records of the contacts the table shows, read under the book's lock after its change check.
ShownContacts ReadShownContacts(BookState& state, const ContactTable& table);

// The same from the records an opening gave as stored (header first, then the table's rows).
ShownContacts ShownFromStored(std::vector<BookRecord> stored, const ContactTable& table);

// The groups of one person among contacts; no link is made straight between a pair kept apart.
std::vector<DuplicateGroup> FindBookDuplicates(const ShownContacts& contacts, const DistinctPairs& apart);

// How many main and extra fields of the record hold a text: by default the merge keeps the
// fullest contact of a group.
std::size_t FilledFields(const BookRecord& plain);
