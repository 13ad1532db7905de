/*
 * Syncs a book with a folder of cards, and answers from the saved state what its last sync left.
 * The entry that takes a password locks and opens the book, then hands state, table and stored
 * records to the one for open books. That one drops entries of another place, readies the folder
 * and leaves the matching to SyncWithPlace. The two lookups only load the state and take no book
 * lock here.
 */
#include "sync/sync_book.h"

#include "sync/card_folder.h"
#include "sync/contact_parts.h"
#include "sync/sync_place.h"

#include "base/folder_files.h"
#include "base/run_error.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "store/book_lock.h"
#include "table/contact_table.h"

#include <algorithm>
#include <unordered_map>

SyncResult SyncBook(
    const std::string& book, std::string_view password, const std::string& folder, LoadedSyncState known)
{
    // No other writer changes the book between the sync's reading and its writing.
    const BookLock lock(book, LockKind::Exclusive);
    BookState state;
    ContactTable table;
    std::vector<BookRecord> stored;
    if (OpenBook(state, table, book, password, TrashView::Show, &stored) != OpenResult::Opened)
        throw RunError("Password errata");
    return SyncOpenBook(state, table, std::move(stored), folder, std::move(known));
}

SyncResult SyncOpenBook(BookState& state, ContactTable& table, std::vector<BookRecord> stored,
    const std::string& folder, LoadedSyncState known, SyncControl* control)
{
    const std::string cards = CardFolderPath(folder);
    LoadedSyncState loaded = LoadSyncStateAgain(SyncStateName(state.BookFileName), std::move(known));
    // A state of another folder says nothing about this one.
    if (loaded.Outcome == LoadedSyncState::Loaded
        && (loaded.State.Folder != cards || !loaded.State.Server.empty()))
        loaded.State.Entries.clear();
    // Asked after the clearing above, so a folder new to this book counts as one without known
    // cards, even when the former place had some.
    PrepareCardFolder(cards,
        std::any_of(loaded.State.Entries.begin(), loaded.State.Entries.end(),
            [](const SyncEntry& e) { return e.HasCard; }));
    SweepStaleFolderFiles(cards);
    CardFolder place(cards);
    // The server fields are emptied so that the saved state names a folder: with Server still set,
    // the next run's test above would drop its entries.
    return SyncWithPlace(state, table, std::move(stored), place, std::move(loaded), control,
        [](SyncState& next, bool) { next.Server = next.User = next.CaFile = next.SyncToken = {}; });
}

LoadedSyncState LastSyncOf(const std::string& book)
{
    return LoadSyncState(SyncStateName(book));
}

UidLookup SyncedUids(const std::string& book)
{
    LoadedSyncState loaded = LoadSyncState(SyncStateName(book));
    if (loaded.Outcome != LoadedSyncState::Loaded)
        return {};
    std::unordered_map<std::uint16_t, SyncEntry> cards;
    for (SyncEntry& entry : loaded.State.Entries) {
        const bool fit = !entry.Uid.empty() && std::all_of(entry.Uid.begin(), entry.Uid.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        });
        if (entry.HasCard && fit)
            cards.emplace(entry.RecordNo, std::move(entry));
    }
    // Digests are compared at each call: if record 7 was synced as "ab-1" and its contact has been
    // edited since, the answer is an empty string.
    return [cards = std::move(cards)](std::uint16_t recordNo, const BookRecord& record) {
        const auto found = cards.find(recordNo);
        return found != cards.end() && found->second.Parts == DigestParts(record) ? found->second.Uid
                                                                                  : std::string();
    };
}
