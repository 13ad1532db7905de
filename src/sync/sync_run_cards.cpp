#include "sync/sync_run.h"

#include "sync/conflict_words.h"
#include "sync/contact_parts.h"

#include "base/phone_number.h"
#include "base/test_hold.h"
#include "book/commit.h"
#include "book/contact_name.h"
#include "book/record_rows.h"
#include "table/contact_table.h"

#include <algorithm>

namespace {

// The exchange file's rule for equal contacts, as one text to look up; a number is equal in any
// of its forms.
std::string EqualityKey(const BookRecord& r)
{
    const ContactKey parts = KeyOfRecord(r);
    std::string key;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool number = i >= 2 && i <= 4;
        key += number ? NumberKey(parts[i]) : std::string(parts[i]);
        key += '\0';
    }
    return key;
}

} // namespace

void SyncRun::TakePlanned()
{
    std::vector<SyncEntry> planned = journal_.Planned();
    if (planned.empty())
        return;
    changed_ = true; // the journal goes once a state is saved
    // The cards planned as written are read to be known: fetched together.
    std::vector<std::string> unread;
    for (const SyncEntry& p : planned) {
        if (p.Stamp.Size < 0 && p.Stamp.ETag.empty() && cards_.count(p.FileName))
            unread.push_back(p.FileName);
    }
    std::sort(unread.begin(), unread.end());
    unread.erase(std::unique(unread.begin(), unread.end()), unread.end());
    place_.WillRead(unread);
    std::unordered_set<std::string> taken;
    for (auto p = planned.rbegin(); p != planned.rend(); ++p) {
        const auto card = cards_.find(p->FileName);
        const bool bookDidIt = p->RecordNo < records_.size() && digests_[p->RecordNo] == p->Parts;
        if (taken.count(p->FileName) || !bookDidIt || card == cards_.end()
            || !CardIsPlanned(*p, card->second))
            continue;
        taken.insert(p->FileName);
        std::erase_if(last_.Entries, [&](const SyncEntry& e) { return e.FileName == p->FileName; });
        p->Stamp = card->second.Stamp;
        last_.Entries.push_back(std::move(*p));
    }
    std::stable_sort(last_.Entries.begin(), last_.Entries.end(),
        [](const SyncEntry& a, const SyncEntry& b) { return a.RecordNo < b.RecordNo; });
}

// The card as the plan left it: the same version, or what it holds.
bool SyncRun::CardIsPlanned(const SyncEntry& planned, const ListedCard& card)
{
    if (planned.Stamp.Size >= 0 || !planned.Stamp.ETag.empty())
        return planned.Stamp == card.Stamp;
    std::string text;
    try {
        text = place_.Read(card.Name);
    } catch (const CardChangedMeanwhile&) {
        return false; // gone since it was listed: the entry meets that
    }
    if (Digest(text) == planned.CardDigest)
        return true;
    // A server may store the card in its own way.
    std::vector<std::string> ignored;
    return DigestParts(ReadCardContact(text, card.Name, book_.GroupNames, ignored).Record)
        == planned.CardParts;
}

std::vector<std::string> SyncRun::CardsToRead() const
{
    std::unordered_map<std::string_view, const CardStamp*> last;
    for (const SyncEntry& e : last_.Entries)
        last.emplace(e.FileName, &e.Stamp);
    std::vector<std::string> names;
    for (const auto& [name, card] : cards_) {
        const auto found = last.find(name);
        if (found == last.end() || !(*found->second == card.Stamp))
            names.push_back(name);
    }
    return names;
}

SyncRun::CardSide SyncRun::LookAtCard(const SyncEntry& entry, const BookRecord* now)
{
    CardSide card;
    const auto found = cards_.find(entry.FileName);
    if (found == cards_.end())
        return card;
    claimed_.insert(entry.FileName);
    card.Stamp = found->second.Stamp;
    card.Digest = entry.CardDigest;
    card.Kind = CardSide::Unchanged;
    if (card.Stamp == entry.Stamp)
        return card;
    card.Text = place_.Read(entry.FileName);
    card.Digest = Digest(card.Text);
    if (card.Digest == entry.CardDigest)
        return card; // touched, not changed
    card.Contact = ReadCardContact(card.Text, entry.FileName, book_.GroupNames, result_.Report);
    card.Kind = card.Contact.Readable ? CardSide::Changed : CardSide::Unreadable;
    card.Parts = DigestParts(card.Contact.Record);
    card.ChangedParts = ChangedParts(entry.CardParts, card.Parts);
    // The book's number written in another form is no change: the book keeps its own form.
    if (now)
        card.ChangedParts &= ~SameNumberParts(card.Contact.Record, *now);
    return card;
}

std::string& SyncRun::TextOf(const SyncEntry& entry, CardSide& card)
{
    if (card.Text.empty())
        card.Text = place_.Read(entry.FileName);
    return card.Text;
}

BookRecord SyncRun::FromCard(const BookRecord& now, const CardSide& card)
{
    // With only bit 2 set, part 2 comes from the card and the rest stays as the book has it.
    return WithParts(now, card.Contact.Record, card.ChangedParts);
}

void SyncRun::TakeCard(SyncEntry& entry, const CardSide& card)
{
    entry.Stamp = card.Stamp;
    entry.CardDigest = card.Digest;
    // For the other kinds the contact was not read and card.Parts holds only zeros, so the entry's
    // digests stay.
    if (card.Kind == CardSide::Changed)
        entry.CardParts = card.Parts;
}

void SyncRun::CommitFromCard(
    SyncEntry& entry, const BookRecord& record, const PartDigests& parts, const CardSide& card)
{
    entry.Parts = parts;
    TakeCard(entry, card);
    journal_.Plan(entry);
    Commit(entry.RecordNo, record, parts);
}

void SyncRun::Commit(std::uint16_t recordNo, const BookRecord& record, const PartDigests& parts)
{
    CommitRecord(book_, table_, record, rows_.at(recordNo), CommitMode::Write, &file_);
    records_[recordNo] = record;
    digests_[recordNo] = parts;
}

std::uint16_t SyncRun::Append(const BookRecord& record)
{
    if (!CommitRecord(book_, table_, record, nullptr, CommitMode::WriteUnlessDuplicate, &file_))
        return 0;
    ++result_.Counts.Added;
    const auto n = static_cast<std::uint16_t>(book_.NextRecordNo - 1);
    rows_[n] = &table_.Row(table_.Count() - 1);
    return n;
}

void SyncRun::Write(SyncEntry& entry, std::string_view text, const PartDigests* readBack)
{
    entry.CardDigest = Digest(text);
    if (readBack) {
        entry.CardParts = *readBack;
    } else {
        // As the card will be read: a card merged with what the book does not hold gives more.
        std::vector<std::string> ignored;
        entry.CardParts
            = DigestParts(ReadCardContact(text, entry.FileName, book_.GroupNames, ignored).Record);
    }
    // The entry as it stands once written, so that a run stopped after the write knows the card.
    SyncEntry planned = entry;
    planned.Parts = entry.RecordNo < digests_.size() ? digests_[entry.RecordNo] : entry.Parts;
    planned.HasCard = true;
    planned.Stamp = {};
    journal_.Plan(planned);
    TestHold("sync-card-write");
    const auto seen = cards_.find(entry.FileName);
    entry.Stamp = place_.Write(entry.FileName, text, seen == cards_.end() ? nullptr : &seen->second.Stamp);
    // Listed as written, and not met again as a card of another program.
    cards_.insert_or_assign(entry.FileName, ListedCard { entry.FileName, entry.Stamp });
    claimed_.insert(entry.FileName);
    ++result_.Counts.Written;
}

void SyncRun::DeleteCard(const std::string& name)
{
    const auto seen = cards_.find(name);
    place_.Delete(name, seen->second.Stamp);
    cards_.erase(seen);
}

void SyncRun::WriteNew(SyncEntry& entry, const BookRecord& record, const PartDigests& parts)
{
    Write(
        entry, NewCardText(record, book_.GroupNames, entry.Uid), NewCardReadsBack(record) ? &parts : nullptr);
}

// The place's side of a conflict: a contact of its own, with a card of its own.
bool SyncRun::AddCopyOfCard(const CardSide& card)
{
    // It says where it came from and when; its card stays as the place had it.
    BookRecord record = card.Contact.Record;
    const std::string origin = ConflictOrigin(place_.From(), std::time(nullptr));
    if (!AddConflictField(record, origin))
        result_.Report.push_back(ContactName(record) + ": nessun campo aggiuntivo libero per \""
            + std::string(ConflictCaption) + ": " + origin + "\"");
    const std::uint16_t n = Append(record);
    if (n == 0)
        return false; // the book already holds it
    SyncEntry copy;
    copy.RecordNo = n;
    copy.Parts = DigestParts(record);
    copy.CardParts = card.Parts;
    copy.Uid = NewUid();
    copy.FileName = copy.Uid + ".vcf";
    copy.HasCard = true;
    Write(copy, CardTextWithUid(card.Text, copy.Uid));
    copiedForEntry_ = true;
    Keep(copy);
    return true;
}

void SyncRun::Keep(SyncEntry entry)
{
    // Compares with the entry now being looked at; one kept exactly as it was leaves the state
    // unchanged. Past the last entry, whatever is kept is new.
    if (looked_ >= last_.Entries.size() || !(entry == last_.Entries[looked_]))
        changed_ = true;
    next_.push_back(std::move(entry));
}

void SyncRun::Conflict(const std::string& name, std::string_view what)
{
    ++result_.Counts.Conflicts;
    result_.Report.push_back(name + ": conflitto: " + std::string(what));
}

// Cards no contact had and contacts no card had: an equal pair is linked, every other card
// becomes a contact unless the book holds an equal one, every other contact out of the trash
// gets a card.
void SyncRun::NewCardsAndContacts()
{
    std::unordered_multimap<std::string, std::uint16_t> unlinked;
    for (std::size_t r = records_.size(); r-- > 1;) {
        if (!recordLinked_[r] && records_[r].Group < TrashGroup)
            unlinked.emplace(EqualityKey(records_[r]), static_cast<std::uint16_t>(r));
    }
    std::vector<const ListedCard*> fresh;
    for (const auto& [name, file] : cards_) {
        if (!claimed_.count(name))
            fresh.push_back(&file);
    }
    std::sort(fresh.begin(), fresh.end(),
        [](const ListedCard* a, const ListedCard* b) { return a->Name < b->Name; });
    for (const ListedCard* file : fresh) {
        if (Stopped())
            return;
        try {
            NewCard(*file, unlinked);
        } catch (const CardChangedMeanwhile&) {
            // Deleted since it was listed: nothing to take.
        }
    }
    for (std::size_t r = 1; r < records_.size(); ++r) {
        if (recordLinked_[r] || records_[r].Group >= TrashGroup)
            continue;
        if (Stopped())
            return;
        SyncEntry entry;
        entry.RecordNo = static_cast<std::uint16_t>(r);
        entry.Parts = digests_[r];
        do {
            entry.Uid = NewUid();
            entry.FileName = entry.Uid + ".vcf";
        } while (cards_.count(entry.FileName));
        entry.HasCard = true;
        try {
            WriteNew(entry, records_[r], entry.Parts);
        } catch (const CardRefused& refused) {
            result_.Report.push_back(refused.what());
            continue; // a card the next run tries again
        } catch (const CardChangedMeanwhile&) {
            continue; // a card made meanwhile under the same new name: the next run meets it
        }
        Keep(entry);
    }
}

void SyncRun::NewCard(const ListedCard& file, std::unordered_multimap<std::string, std::uint16_t>& unlinked)
{
    const std::string text = place_.Read(file.Name);
    const CardContact contact = ReadCardContact(text, file.Name, book_.GroupNames, result_.Report);
    if (!contact.Readable)
        return;
    SyncEntry entry;
    entry.Uid = contact.Uid;
    entry.FileName = file.Name;
    entry.HasCard = true;
    entry.Stamp = file.Stamp;
    entry.CardDigest = Digest(text);
    entry.CardParts = DigestParts(contact.Record);
    const auto equal = unlinked.find(EqualityKey(contact.Record));
    if (equal != unlinked.end()) {
        entry.RecordNo = equal->second;
        recordLinked_[equal->second] = true;
        unlinked.erase(equal);
        entry.Parts = digests_[entry.RecordNo];
    } else {
        entry.RecordNo = Append(contact.Record);
        if (entry.RecordNo == 0)
            return; // equal to a contact that has a card already
        entry.Parts = entry.CardParts;
    }
    Keep(entry);
}
