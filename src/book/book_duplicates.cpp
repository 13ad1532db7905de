/*
 * Reads contacts of the open book to find duplicates among them and to compare how full they are.
 * Both readers take the shared lock before they open the file, and let the table decide which
 * records may be read. FindBookDuplicates feeds each record to a DuplicateFinder, while
 * ReadContacts returns the records themselves, in the order asked for.
 */
#include "book/book_duplicates.h"

#include "book/distinct_pairs.h"
#include "book/record_rows.h"
#include "book/typed_record.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

#include <algorithm>

namespace {

DuplicateCandidate CandidateOf(const BookRecord& r, std::uint16_t recordNo)
{
    DuplicateCandidate c;
    c.RecordNo = recordNo;
    c.Surname = r.Surname.View();
    c.FirstName = r.FirstName.View();
    c.Numbers = { r.Phone.View(), r.Mobile.View(), r.Fax.View() };
    c.Mail = r.Mail.View();
    c.Extras = ValueItems(r.PackedValues.View());
    return c;
}

} // namespace

std::vector<DuplicateGroup> FindBookDuplicates(BookState& state, const ContactTable& table)
{
    const CheckedBookLock lock(state, LockKind::Shared);
    const DistinctPairs apart = DistinctPairs::Load(state.BookFileName);
    // In the file's order, so that the records come in blocks whatever the table's sort.
    std::vector<std::uint16_t> numbers;
    numbers.reserve(static_cast<std::size_t>(table.Count()));
    for (int i = 0; i < table.Count(); ++i)
        numbers.push_back(table.Row(i).RecordNo);
    std::sort(numbers.begin(), numbers.end());
    // Holds the digest of each contact at its position in numbers, the order in which finder
    // receives them; keptApart looks them up by that index.
    std::vector<DistinctDigest> digests;
    // Stays empty when the book has no pairs kept apart, and then no digest is worked out.
    // Otherwise it refers to apart and digests, which are declared before finder and so outlive
    // it.
    KeptApart keptApart;
    if (!apart.Empty())
        keptApart = [&](std::size_t a, std::size_t b) { return apart.Has(digests[a], digests[b]); };
    DuplicateFinder finder(keptApart, numbers.size());
    BookFile file(state.BookFileName);
    RecordReader reader(file);
    for (const std::uint16_t n : numbers) {
        const BookRecord record = ReadRecord(reader, n);
        if (keptApart)
            digests.push_back(DigestOf(record));
        finder.Add(CandidateOf(record, n));
    }
    file.Close();
    return finder.Groups();
}

std::vector<BookRecord> ReadContacts(
    BookState& state, const ContactTable& table, const std::vector<std::uint16_t>& records)
{
    const CheckedBookLock lock(state, LockKind::Shared);
    BookFile file(state.BookFileName);
    std::vector<BookRecord> read;
    read.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The table may have changed since the numbers were collected; one missing contact ends
        // the whole read, so no shortened list is returned.
        const ContactRow* row = table.RowOfRecord(records[i]);
        if (!row)
            throw RunError(
                "Il contatto del record " + std::to_string(records[i]) + " non è più nella tabella");
        read.push_back(ReadShownRecord(file, *row));
    }
    file.Close();
    return read;
}

std::size_t FilledFields(const BookRecord& plain)
{
    std::size_t filled = 0;
    // Length alone decides, so a field holding only spaces counts as filled.
    ForEachMainField(plain, [&filled](int, const auto& field) { filled += field.Length > 0 ? 1 : 0; });
    for (const std::string_view value : ValueItems(plain.PackedValues.View()))
        filled += value.empty() ? 0 : 1;
    return filled;
}
