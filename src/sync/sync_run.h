#pragma once

#include "sync/card_codec.h"
#include "sync/card_place.h"
#include "sync/sync_control.h"
#include "sync/sync_journal.h"
#include "sync/sync_result.h"
#include "sync/sync_state.h"

#include "store/book_state.h"

#include <unordered_map>
#include <unordered_set>

class BookFile;
class ContactTable;
struct ContactRow;

// One run of the sync: the book open with its trash shown (every record a row), its records as
// the opening read them (stored, header first) and its card folder, the state of the last sync,
// and the rules that bring both sides in step. What it is about to write goes first to journal;
// control, when given, hears how far it is and may stop it between two contacts.
class SyncRun {
public:
    SyncRun(BookState& book, ContactTable& table, std::vector<BookRecord> stored, BookFile& file,
        CardPlace& place, SyncState last, SyncJournal& journal, SyncControl* control);

    // A state that is not this book's is reported and run as a first sync.
    void Run(bool stateDamaged, const std::string& stateName);

    // The state to keep: what was done, and the last state of what was not yet looked at (also
    // when Run stopped on an error).
    SyncState StateToSave() const;
    bool StateChanged() const { return changed_; }
    // Every contact and card looked at, not stopped by a cancel or an error.
    bool Completed() const { return completed_; }
    SyncResult& Result() { return result_; }

private:
    struct CardSide {
        enum { Unchanged, Changed, Deleted, Unreadable } Kind = Deleted;
        std::string Text; // read only when needed
        std::uint64_t Digest = 0;
        CardStamp Stamp;
        CardContact Contact;
        PartDigests Parts {}; // of Contact, when read
        std::uint32_t ChangedParts = 0; // of a changed card: the parts of the contact it changed
    };

    void LoadBook();
    // The entries an interrupted run planned, where book and card show it did them.
    void TakePlanned();
    bool CardIsPlanned(const SyncEntry& planned, const ListedCard& card);
    void MatchLastState(const std::string& stateName);
    // The cards whose version differs from the last sync's, to be fetched ahead.
    std::vector<std::string> CardsToRead() const;
    // Entry again while the card changes between the look and the write; a card the place
    // refuses is reported and left for the next run.
    void TryEntry(const SyncEntry& entry, const BookRecord* now);
    // Tells one more step done; true once the caller cancelled.
    bool Stopped();
    void Entry(const SyncEntry& entry, const BookRecord* now);
    void TrashedEntry(SyncEntry entry, const BookRecord* now);
    void GoneFromBook(const SyncEntry& entry, CardSide& card);
    void TrashedInBook(SyncEntry entry, const BookRecord& now, CardSide& card);
    void ChangedInBook(SyncEntry entry, const BookRecord& now, std::uint32_t changed, CardSide& card);
    void UnchangedInBook(SyncEntry entry, const BookRecord& now, CardSide& card);
    void NewCardsAndContacts();
    void NewCard(const ListedCard& file, std::unordered_multimap<std::string, std::uint16_t>& unlinked);

    // now: the contact in the book, when it is there.
    CardSide LookAtCard(const SyncEntry& entry, const BookRecord* now);
    std::string& TextOf(const SyncEntry& entry, CardSide& card);
    // The contact with the parts the card changed since the last sync taken from the card.
    static BookRecord FromCard(const BookRecord& now, const CardSide& card);
    // The entry with the card as it now stands, read and unchanged by this run.
    static void TakeCard(SyncEntry& entry, const CardSide& card);
    void Commit(std::uint16_t recordNo, const BookRecord& record, const PartDigests& parts);
    // The same, planned in the journal as entry taking the card.
    void CommitFromCard(
        SyncEntry& entry, const BookRecord& record, const PartDigests& parts, const CardSide& card);
    // Appends a contact unless the book holds an equal one; its record number, or 0.
    std::uint16_t Append(const BookRecord& record);
    // readBack: the parts the card gives when read, where the caller knows them.
    void Write(SyncEntry& entry, std::string_view text, const PartDigests* readBack = nullptr);
    // A card made from the contact alone, whose parts are parts.
    void WriteNew(SyncEntry& entry, const BookRecord& record, const PartDigests& parts);
    // Deletes the card as it was listed.
    void DeleteCard(const std::string& name);
    // A contact of the place's side of a conflict; false when the book already holds one equal.
    bool AddCopyOfCard(const CardSide& card);
    void Keep(SyncEntry entry);
    void Conflict(const std::string& name, std::string_view what);

    BookState& book_;
    ContactTable& table_;
    BookFile& file_;
    CardPlace& place_;
    SyncState last_;
    SyncJournal& journal_;
    SyncControl* control_;
    std::vector<SyncEntry> next_;
    std::size_t looked_ = 0; // entries of last_ done
    bool copiedForEntry_ = false; // a round of the entry tried now copied the place's card
    std::vector<BookRecord> records_; // unscrambled, by record number; 0 is the header
    std::vector<PartDigests> digests_; // of records_, each made once and kept with its record
    std::vector<int> matched_; // book record of each entry of last_, or -1
    std::vector<bool> recordLinked_;
    std::unordered_map<std::uint16_t, ContactRow*> rows_;
    std::unordered_map<std::string, ListedCard> cards_;
    std::unordered_set<std::string> claimed_;
    SyncResult result_;
    bool changed_ = false;
    bool completed_ = false;
    // Steps told: the state's entries, the cards, the contacts without a card, at most.
    std::size_t total_ = 0;
    std::size_t done_ = 0;
};
