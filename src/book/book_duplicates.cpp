#include "book/book_duplicates.h"

#include "book/typed_record.h"
#include "store/book_command.h"
#include "store/book_files.h"
#include "store/record_blocks.h"
#include "table/contact_table.h"

ShownContacts ReadShownContacts(BookState& state, const ContactTable& table)
{
    const BookCommand command(state, LockKind::Shared);
    BookFile file(state.BookFileName);
    RecordReader reader(file);
    ShownContacts shown;
    shown.Numbers.reserve(static_cast<std::size_t>(table.Count()));
    shown.Records.reserve(static_cast<std::size_t>(table.Count()));
    for (int i = 0; i < table.Count(); ++i) {
        const std::uint16_t n = table.Row(i).RecordNo;
        ReadRecord(state, reader, n);
        shown.Numbers.push_back(n);
        shown.Records.push_back(state.RecordBuffer);
    }
    file.Close();
    return shown;
}

ShownContacts ShownFromStored(std::vector<BookRecord> stored, const ContactTable& table)
{
    ShownContacts shown;
    shown.Records = std::move(stored);
    shown.Records.erase(shown.Records.begin());
    shown.Numbers.reserve(shown.Records.size());
    for (std::size_t i = 0; i < shown.Records.size(); ++i) {
        ScrambleRecord(shown.Records[i]);
        shown.Numbers.push_back(table.Row(static_cast<int>(i)).RecordNo);
    }
    return shown;
}

std::vector<DuplicateGroup> FindBookDuplicates(const ShownContacts& contacts, const DistinctPairs& apart)
{
    std::vector<DuplicateCandidate> candidates(contacts.Records.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const BookRecord& r = contacts.Records[i];
        DuplicateCandidate& c = candidates[i];
        c.RecordNo = contacts.Numbers[i];
        c.Surname = r.Surname.View();
        c.FirstName = r.FirstName.View();
        c.Numbers = { r.Phone.View(), r.Mobile.View(), r.Fax.View() };
        c.Mail = r.Mail.View();
        c.Extras = ValueItems(r.PackedValues.View());
    }
    if (apart.Empty())
        return FindDuplicateGroups(candidates);
    std::vector<DistinctDigest> digests;
    digests.reserve(contacts.Records.size());
    for (const BookRecord& r : contacts.Records)
        digests.push_back(DigestOf(r));
    return FindDuplicateGroups(
        candidates, [&](std::size_t a, std::size_t b) { return apart.Has(digests[a], digests[b]); });
}

std::size_t FilledFields(const BookRecord& plain)
{
    std::size_t filled = 0;
    ForEachMainField(plain, [&filled](int, const auto& field) { filled += field.Length > 0 ? 1 : 0; });
    for (const std::string_view value : ValueItems(plain.PackedValues.View()))
        filled += value.empty() ? 0 : 1;
    return filled;
}
