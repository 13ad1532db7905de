#include "sync/sync_run.h"

#include "sync/conflict_words.h"
#include "sync/contact_parts.h"
#include "sync/match_contacts.h"

#include "book/commit.h"
#include "book/contact_name.h"
#include "store/book_files.h"
#include "table/contact_table.h"

#include <algorithm>

namespace {

// One bit for each part: 3 parts would give (1 << 3) - 1 = 7, binary 111. The count must stay
// below 32 for the shift to be defined.
constexpr std::uint32_t AllParts = (1u << ContactPartCount) - 1;

bool InTrash(const BookRecord& record)
{
    return record.Group >= TrashGroup;
}

} // namespace

SyncRun::SyncRun(BookState& book, ContactTable& table, std::vector<BookRecord> stored, BookFile& file,
    CardPlace& place, SyncState last, SyncJournal& journal, SyncControl* control)
    : book_(book)
    , table_(table)
    , file_(file)
    , place_(place)
    , last_(std::move(last))
    , journal_(journal)
    , control_(control)
    , records_(std::move(stored))
{
}

void SyncRun::Run(bool stateDamaged, const std::string& stateName)
{
    if (stateDamaged) {
        result_.Report.push_back(
            stateName + ": stato di sincronizzazione illeggibile: prima sincronizzazione");
        changed_ = true;
    }
    LoadBook();
    for (const ListedCard& card : place_.List())
        cards_.emplace(card.Name, card);
    TakePlanned();
    MatchLastState(stateName);
    const std::vector<std::string> toRead = CardsToRead();
    // The state's entries, the new cards, the contacts that may need one.
    total_ = last_.Entries.size() + cards_.size()
        + std::count(recordLinked_.begin() + 1, recordLinked_.end(), false);
    // In a few rounds, so that a cancel need not wait for them all.
    constexpr std::size_t ReadAhead = 500;
    for (std::size_t from = 0; from < toRead.size(); from += ReadAhead) {
        if (Stopped())
            return;
        const auto begin = toRead.begin() + static_cast<std::ptrdiff_t>(from);
        place_.WillRead(
            { begin, begin + static_cast<std::ptrdiff_t>(std::min(ReadAhead, toRead.size() - from)) });
    }
    for (; looked_ < last_.Entries.size(); ++looked_) {
        if (Stopped())
            return;
        const int j = matched_[looked_];
        TryEntry(last_.Entries[looked_], j < 0 ? nullptr : &records_[static_cast<std::size_t>(j)]);
    }
    NewCardsAndContacts();
    completed_ = true;
    if (control_)
        control_->Tell(total_, total_);
}

bool SyncRun::Stopped()
{
    if (!control_)
        return false;
    control_->Tell(std::min(done_++, total_), total_);
    if (control_->Cancelled())
        result_.Cancelled = true;
    return result_.Cancelled;
}

void SyncRun::TryEntry(const SyncEntry& entry, const BookRecord* now)
{
    // A card another program keeps changing wins after a few rounds: the next run looks again.
    constexpr int Rounds = 4;
    copiedForEntry_ = false;
    for (int round = 1;; ++round) {
        // A conflict told before the write that failed is told again, or not, by the next round;
        // unless the round made a copy, which stays in the book and keeps its line.
        const int conflicts = result_.Counts.Conflicts;
        const std::size_t reported = result_.Report.size();
        const bool copied = copiedForEntry_;
        try {
            return Entry(entry, now);
        } catch (const CardChangedMeanwhile& changed) {
            if (copiedForEntry_ == copied) {
                result_.Counts.Conflicts = conflicts;
                result_.Report.resize(reported);
            }
            if (round == Rounds)
                throw RunError(changed.Name + ": la scheda cambia sul server durante la sincronizzazione");
            if (const auto card = place_.LookAgain(changed.Name))
                cards_.insert_or_assign(changed.Name, *card);
            else
                cards_.erase(changed.Name);
        } catch (const CardRefused& refused) {
            result_.Report.push_back(refused.what());
            SyncEntry kept = entry;
            if (now)
                kept.RecordNo = static_cast<std::uint16_t>(now - records_.data());
            return Keep(kept);
        }
    }
}

SyncState SyncRun::StateToSave() const
{
    SyncState state = last_;
    state.Folder = place_.Where();
    state.Entries = next_;
    state.Entries.insert(state.Entries.end(), last_.Entries.begin() + static_cast<std::ptrdiff_t>(looked_),
        last_.Entries.end());
    std::sort(state.Entries.begin(), state.Entries.end(),
        [](const SyncEntry& a, const SyncEntry& b) { return a.RecordNo < b.RecordNo; });
    return state;
}

void SyncRun::LoadBook()
{
    digests_.resize(records_.size());
    for (std::size_t r = 0; r < records_.size(); ++r) {
        // The same call that scrambles a record restores it. It must run once for each record and
        // before the digest, which is made of the plain texts.
        ScrambleRecord(records_[r]);
        if (r > 0)
            digests_[r] = DigestParts(records_[r]);
    }
    recordLinked_.assign(records_.size(), false);
    for (int i = 0; i < table_.Count(); ++i)
        rows_[table_.Row(i).RecordNo] = &table_.Row(i);
}

void SyncRun::MatchLastState(const std::string& stateName)
{
    std::vector<MatchKey> state, book;
    for (const SyncEntry& e : last_.Entries)
        state.push_back({ e.RecordNo, e.Parts, !e.HasCard });
    for (std::size_t r = 1; r < records_.size(); ++r)
        book.push_back({ static_cast<std::uint16_t>(r), digests_[r] });
    const ContactMatch match = MatchContacts(state, book);
    if (!match.Belongs) {
        result_.Report.push_back(
            stateName + ": lo stato di sincronizzazione non è di questa rubrica: prima sincronizzazione");
        last_.Entries.clear();
        changed_ = true;
    }
    matched_.assign(last_.Entries.size(), -1);
    for (std::size_t i = 0; i < last_.Entries.size(); ++i) {
        if (match.BookIndexOf[i] >= 0) {
            matched_[i] = match.BookIndexOf[i] + 1; // book[k] is record k + 1
            recordLinked_[static_cast<std::size_t>(matched_[i])] = true;
        }
    }
}

void SyncRun::Entry(const SyncEntry& entry, const BookRecord* now)
{
    if (!entry.HasCard)
        return TrashedEntry(entry, now);
    CardSide card = LookAtCard(entry, now);
    if (card.Kind == CardSide::Unreadable) {
        // Left as it was, so that the next run looks again.
        SyncEntry kept = entry;
        if (now)
            kept.RecordNo = static_cast<std::uint16_t>(now - records_.data());
        return Keep(kept);
    }
    if (!now)
        return GoneFromBook(entry, card);
    SyncEntry moved = entry;
    moved.RecordNo = static_cast<std::uint16_t>(now - records_.data());
    if (InTrash(*now))
        return TrashedInBook(moved, *now, card);
    const std::uint32_t changed = ChangedParts(entry.Parts, digests_[moved.RecordNo]);
    if (changed != 0)
        return ChangedInBook(moved, *now, changed, card);
    UnchangedInBook(moved, *now, card);
}

// In the trash at the last sync, so without a card.
void SyncRun::TrashedEntry(SyncEntry entry, const BookRecord* now)
{
    if (!now) {
        changed_ = true; // erased by emptying the trash
        return;
    }
    entry.RecordNo = static_cast<std::uint16_t>(now - records_.data());
    entry.Parts = digests_[entry.RecordNo];
    if (!InTrash(*now)) {
        if (cards_.count(entry.FileName)) {
            // Its card came back too (a server that kept it): that card is met as a new one,
            // linked to the contact when equal, else a contact of its own; nothing is written
            // over it.
            recordLinked_[entry.RecordNo] = false;
            changed_ = true;
            return;
        }
        // Restored: its card comes back under the same UID.
        claimed_.insert(entry.FileName);
        WriteNew(entry, *now, entry.Parts);
        entry.HasCard = true;
    }
    Keep(entry);
}

void SyncRun::GoneFromBook(const SyncEntry& entry, CardSide& card)
{
    changed_ = true;
    if (card.Kind == CardSide::Unchanged) {
        DeleteCard(entry.FileName);
        ++result_.Counts.Deleted;
    } else if (card.Kind == CardSide::Changed) {
        Conflict(entry.FileName,
            "contatto eliminato dalla rubrica ma scheda cambiata: la scheda torna nella rubrica");
        if (const std::uint16_t n = Append(card.Contact.Record)) {
            SyncEntry linked = entry;
            linked.RecordNo = n;
            linked.Parts = card.Parts;
            TakeCard(linked, card);
            Keep(linked);
        }
    }
}

void SyncRun::TrashedInBook(SyncEntry entry, const BookRecord& now, CardSide& card)
{
    changed_ = true;
    if (card.Kind == CardSide::Changed) {
        Conflict(entry.FileName,
            "contatto cestinato nella rubrica ma scheda cambiata: il contatto torna dal cestino");
        BookRecord back = FromCard(now, card);
        if (InTrash(back))
            back.Group
                = static_cast<std::int8_t>(InTrash(card.Contact.Record) ? 0 : card.Contact.Record.Group);
        CommitFromCard(entry, back, DigestParts(back), card);
        ++result_.Counts.Updated;
        return Keep(entry);
    }
    if (card.Kind == CardSide::Unchanged) {
        DeleteCard(entry.FileName);
        ++result_.Counts.Deleted;
    }
    entry.Parts = digests_[entry.RecordNo];
    entry.HasCard = false;
    Keep(entry);
}

void SyncRun::ChangedInBook(SyncEntry entry, const BookRecord& now, std::uint32_t changed, CardSide& card)
{
    if (card.Kind == CardSide::Deleted) {
        Conflict(entry.FileName,
            "scheda eliminata " + std::string(place_.From())
                + " ma contatto cambiato: la scheda è scritta di nuovo");
        WriteNew(entry, now, digests_[entry.RecordNo]);
    } else if (card.Kind == CardSide::Changed && card.ChangedParts != 0) {
        // The copy first: a run stopped between the two has not lost the card's version. A round
        // after one that made the copy tells the conflict again only with a copy of its own.
        const bool told = copiedForEntry_;
        const std::size_t at = result_.Report.size();
        if (AddCopyOfCard(card) || !told) {
            ++result_.Counts.Conflicts;
            result_.Report.insert(result_.Report.begin() + static_cast<std::ptrdiff_t>(at),
                BothChangedLine(ContactName(now), place_.From()));
        }
        Write(entry, UpdatedCardText(card.Text, now, book_.GroupNames, AllParts));
    } else {
        // The card unchanged, or changed only in what the book does not hold, which stays.
        Write(entry, UpdatedCardText(TextOf(entry, card), now, book_.GroupNames, changed));
    }
    entry.Parts = digests_[entry.RecordNo];
    Keep(entry);
}

void SyncRun::UnchangedInBook(SyncEntry entry, const BookRecord& now, CardSide& card)
{
    if (card.Kind == CardSide::Deleted) {
        BookRecord trashed = now;
        trashed.Group = TrashGroup;
        entry.Parts = DigestParts(trashed);
        Commit(entry.RecordNo, trashed, entry.Parts);
        ++result_.Counts.Trashed;
        entry.HasCard = false;
    } else if (card.Kind == CardSide::Changed) {
        const BookRecord updated = FromCard(now, card);
        const PartDigests parts = DigestParts(updated);
        if (ChangedParts(digests_[entry.RecordNo], parts) != 0) {
            CommitFromCard(entry, updated, parts, card);
            ++result_.Counts.Updated;
        }
        entry.Parts = parts;
    }
    if (card.Kind != CardSide::Deleted)
        TakeCard(entry, card);
    Keep(entry);
}
