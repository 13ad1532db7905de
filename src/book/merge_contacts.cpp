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

// An extra field's text as a number: its digits when it is one, else the text as it is.
std::string ExtraNumberForm(std::string_view text)
{
    std::string digits = ExtraNumberDigits(text, 1);
    return digits.empty() ? std::string(text) : digits;
}

// Both names folded, in one order, so that swapped names are the same.
std::string NamesOf(std::string_view surname, std::string_view name)
{
    std::string a = FoldedName(surname), b = FoldedName(name);
    return a < b ? a + '\0' + b : b + '\0' + a;
}

// An extra field as messages name it: caption and text, or the caption alone.
std::string Named(std::string_view caption, std::string_view value)
{
    if (value.empty())
        return "la didascalia \"" + Utf8FromWindows1252(caption) + "\"";
    return Utf8FromWindows1252(caption) + " \"" + Utf8FromWindows1252(value) + "\"";
}

// A slot holds something when it has a text or a caption the user gave it.
bool Holds(const ExtraFieldTexts& extra, std::size_t slot)
{
    const std::string& caption = extra.Captions[slot];
    return !extra.Values[slot].empty() || (!caption.empty() && caption != FormCaptions[slot]);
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
    void TakeNumber(CountedString<N>& field, const CountedString<N>& from, std::string_view caption)
    {
        if (from.Length == 0)
            return;
        if (field.Length == 0)
            field.Assign(from.View());
        else if (!HoldsNumber(NumberForm(from.View())))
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
        if (other.Mail.Length == 0)
            return;
        if (record_.Mail.Length == 0)
            record_.Mail.Assign(other.Mail.View());
        else if (!HoldsMail(MailForm(other.Mail.View())))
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

    // Also a caption the user gave a field left empty, unless kept has that caption already.
    void TakeExtras(const BookRecord& other)
    {
        const ExtraFieldTexts theirs
            = UnpackExtraFields(other.PackedCaptions.View(), other.PackedValues.View());
        for (std::size_t i = 0; i < ExtraFieldCount; ++i) {
            if (!Holds(theirs, i))
                continue;
            const std::string& caption = theirs.Captions[i];
            const std::string& value = theirs.Values[i];
            const bool held = value.empty()
                ? std::find(extra_.Captions.begin(), extra_.Captions.end(), caption) != extra_.Captions.end()
                : HoldsText(value);
            if (!held)
                AddExtra(caption, value);
        }
    }

    // The record, once everything fits.
    const BookRecord& Finished()
    {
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

    bool HoldsNumber(const std::string& form) const
    {
        const auto same = [&](std::string_view text) { return NumberForm(text) == form; };
        return same(record_.Phone.View()) || same(record_.Mobile.View()) || same(record_.Fax.View())
            || std::any_of(extra_.Values.begin(), extra_.Values.end(),
                [&](const std::string& text) { return ExtraNumberForm(text) == form; });
    }

    bool HoldsMail(const std::string& form) const
    {
        const auto same = [&](std::string_view text) { return MailForm(text) == form; };
        return same(record_.Mail.View()) || std::any_of(extra_.Values.begin(), extra_.Values.end(), same);
    }

    // An extra text is held when kept holds it as a number, as a mail or as it is.
    bool HoldsText(const std::string& value) const
    {
        if (const std::string digits = ExtraNumberDigits(value, 1); !digits.empty())
            return HoldsNumber(digits);
        if (const std::string mail = FoldedMail(value); !mail.empty())
            return HoldsMail(mail);
        return std::find(extra_.Values.begin(), extra_.Values.end(), value) != extra_.Values.end();
    }

    // The slot for a field captioned so: an empty one the user gave that caption, else the first
    // that holds nothing; ExtraFieldCount when there is none.
    std::size_t FreeSlot(std::string_view caption) const
    {
        for (std::size_t i = 0; i < ExtraFieldCount; ++i)
            if (extra_.Values[i].empty() && extra_.Captions[i] == caption && Holds(extra_, i))
                return i;
        std::size_t i = 0;
        while (i < ExtraFieldCount && Holds(extra_, i))
            ++i;
        return i;
    }

    void AddExtra(std::string_view caption, std::string_view value)
    {
        const std::size_t slot = FreeSlot(caption);
        if (slot == ExtraFieldCount)
            Refuse("nessun campo aggiuntivo libero in \"" + ContactName(record_) + "\" per "
                + Named(caption, value));
        extra_.Values[slot] = value;
        extra_.Captions[slot] = caption;
        if (!ExtraValuesFit(extra_))
            Refuse("i campi aggiuntivi di \"" + ContactName(record_) + "\" supererebbero i 250 caratteri con "
                + Named(caption, value));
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
