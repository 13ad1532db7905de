#include "book/merge_contacts.h"

#include "base/windows1252.h"
#include "book/commit.h"
#include "book/record_rows.h"
#include "book/typed_record.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "table/contact_table.h"
#include "table/duplicate_keys.h"

#include <algorithm>

namespace {

constexpr char RoomHint[] = ": fare spazio e riprovare";

// A number of any length as a number field holds it, in an extra field too.
std::string NumberIn(std::string_view text)
{
    return ExtraNumberDigits(text, 1);
}

std::string MailIn(std::string_view text)
{
    std::string mail = FoldedMail(text);
    return mail.empty() ? FoldedName(text) : mail;
}

// Both names folded, in one order, so that swapped names are the same.
std::string NamesOf(std::string_view surname, std::string_view name)
{
    std::string a = FoldedName(surname), b = FoldedName(name);
    return a < b ? a + '\0' + b : b + '\0' + a;
}

// The contact being merged into: its record and its extra fields unpacked.
class Merging {
public:
    explicit Merging(const BookRecord& kept)
        : record_(kept)
        , extra_(UnpackExtraFields(kept.PackedCaptions.View(), kept.PackedValues.View()))
    {
    }

    template <std::size_t N>
    void TakeNumber(CountedString<N>& field, const CountedString<N>& from, const char* caption)
    {
        const std::string digits = NumberDigits(from.View());
        if (digits.empty() || HoldsNumber(digits))
            return;
        if (field.Length == 0)
            field.Assign(from.View());
        else
            AddExtra(caption, from.View());
    }

    void TakeNumbers(const BookRecord& other)
    {
        TakeNumber(record_.Phone, other.Phone, "Telefono");
        TakeNumber(record_.Mobile, other.Mobile, "Cellulare");
        TakeNumber(record_.Fax, other.Fax, "Fax");
    }

    void TakeMail(const BookRecord& other)
    {
        const std::string mail = MailIn(other.Mail.View());
        if (mail.empty() || HoldsMail(mail))
            return;
        if (record_.Mail.Length == 0)
            record_.Mail.Assign(other.Mail.View());
        else
            AddExtra("Mail", other.Mail.View());
    }

    void TakeNames(const BookRecord& other)
    {
        if (record_.Surname.Length == 0)
            record_.Surname.Assign(other.Surname.View());
        if (record_.FirstName.Length == 0)
            record_.FirstName.Assign(other.FirstName.View());
        const std::string names = NamesOf(other.Surname.View(), other.FirstName.View());
        if (names.size() == 1 || names == NamesOf(record_.Surname.View(), record_.FirstName.View()))
            return;
        std::string full = other.Surname.Str();
        if (other.Surname.Length > 0 && other.FirstName.Length > 0)
            full += ' ';
        full += other.FirstName.View();
        if (std::none_of(extra_.Values.begin(), extra_.Values.end(),
                [&](const std::string& value) { return FoldedName(value) == FoldedName(full); }))
            AddExtra("Nome", full);
    }

    void TakeExtras(const BookRecord& other)
    {
        const ExtraFieldTexts theirs
            = UnpackExtraFields(other.PackedCaptions.View(), other.PackedValues.View());
        for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
            const std::string& value = theirs.Values[i];
            if (value.empty() || HoldsText(value))
                continue;
            AddExtra(theirs.Captions[i], value);
        }
    }

    // The record, once everything fits.
    const BookRecord& Finished()
    {
        if (!ExtraValuesFit(extra_))
            Refuse("i campi aggiuntivi di \"" + ContactName(record_) + "\" supererebbero i 250 caratteri");
        const PackedExtraFields packed = PackExtraFields(extra_);
        if (packed.Captions.size() > decltype(BookRecord::PackedCaptions)::Capacity)
            Refuse("le didascalie di \"" + ContactName(record_) + "\" supererebbero gli 80 caratteri");
        record_.PackedCaptions.Assign(packed.Captions);
        record_.PackedValues.Assign(packed.Values);
        return record_;
    }

private:
    [[noreturn]] static void Refuse(const std::string& what)
    {
        throw RunError("Unione non fatta: " + what + RoomHint);
    }

    bool HoldsNumber(const std::string& digits) const
    {
        const auto same = [&](std::string_view text) { return NumberIn(text) == digits; };
        return same(record_.Phone.View()) || same(record_.Mobile.View()) || same(record_.Fax.View())
            || std::any_of(extra_.Values.begin(), extra_.Values.end(), same);
    }

    bool HoldsMail(const std::string& mail) const
    {
        const auto same = [&](std::string_view text) { return MailIn(text) == mail; };
        return same(record_.Mail.View()) || std::any_of(extra_.Values.begin(), extra_.Values.end(), same);
    }

    // An extra text is held when kept holds it as a number, as a mail or as it is.
    bool HoldsText(const std::string& value) const
    {
        if (const std::string digits = NumberIn(value); !digits.empty())
            return HoldsNumber(digits);
        if (const std::string mail = FoldedMail(value); !mail.empty())
            return HoldsMail(mail);
        return std::find(extra_.Values.begin(), extra_.Values.end(), value) != extra_.Values.end();
    }

    void AddExtra(std::string_view caption, std::string_view value)
    {
        const auto free = std::find_if(
            extra_.Values.begin(), extra_.Values.end(), [](const std::string& v) { return v.empty(); });
        if (free == extra_.Values.end())
            Refuse("nessun campo aggiuntivo libero in \"" + ContactName(record_) + "\" per "
                + Utf8FromWindows1252(caption) + " \"" + Utf8FromWindows1252(value) + "\"");
        const auto slot = static_cast<std::size_t>(free - extra_.Values.begin());
        extra_.Values[slot] = value;
        extra_.Captions[slot] = caption;
    }

    BookRecord record_;
    ExtraFieldTexts extra_;
};

void RefuseTrashed(const BookRecord& record)
{
    if (record.Group >= TrashGroup)
        throw RunError("Unione non fatta: \"" + ContactName(record) + "\" è nel cestino");
}

} // namespace

std::string ContactName(const BookRecord& plain)
{
    std::string name = Utf8FromWindows1252(plain.Surname.View());
    if (plain.Surname.Length > 0 && plain.FirstName.Length > 0)
        name += ' ';
    AppendUtf8FromWindows1252(name, plain.FirstName.View());
    return name;
}

BookRecord MergedRecord(const BookRecord& kept, const std::vector<BookRecord>& others)
{
    Merging merging(kept);
    for (const BookRecord& other : others) {
        merging.TakeNames(other);
        merging.TakeNumbers(other);
        merging.TakeMail(other);
        merging.TakeExtras(other);
    }
    return merging.Finished();
}

int MergeContacts(BookState& state, ContactTable& table, ContactRow& keep, std::vector<ContactRow*> others,
    TrashView trashView)
{
    // Each once, in the order given: the first value of the others fills an empty field.
    std::vector<ContactRow*> distinct;
    for (ContactRow* row : others)
        if (row != &keep && std::find(distinct.begin(), distinct.end(), row) == distinct.end())
            distinct.push_back(row);
    others = std::move(distinct);
    if (others.empty())
        throw RunError("Unione non fatta: servono almeno due contatti");
    const CheckedBookLock lock(state, LockKind::Exclusive);
    BookFile file(state.BookFileName);
    const BookRecord kept = ReadShownRecord(file, keep);
    RefuseTrashed(kept);
    std::vector<BookRecord> records;
    records.reserve(others.size());
    for (ContactRow* other : others) {
        records.push_back(ReadShownRecord(file, *other));
        RefuseTrashed(records.back());
    }
    // The kept contact first: a write that fails after it leaves copies, never a loss.
    CommitRecord(state, table, MergedRecord(kept, records), &keep, CommitMode::Write, &file);
    TrashRows(table, file, others, trashView);
    file.Close();
    return static_cast<int>(others.size());
}
