#include "sync/sync_book.h"

#include "sync/card_folder.h"
#include "sync/contact_parts.h"
#include "sync/sync_run.h"

#include "base/folder_files.h"
#include "base/run_error.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "store/book_lock.h"
#include "table/contact_table.h"

#include <algorithm>
#include <unordered_map>

namespace {

void Save(const std::string& name, const SyncRun& run, CardPlace& place)
{
    if (run.StateChanged()) {
        // The cards safe before the state that names them.
        place.Flush();
        SaveSyncState(name, run.StateToSave());
    }
}

} // namespace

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
    const std::string& folder, LoadedSyncState known, [[maybe_unused]] SyncControl* control)
{
    const std::string& book = state.BookFileName;
    const std::string cards = CardFolderPath(folder);
    const std::string stateName = SyncStateName(book);
    LoadedSyncState loaded = LoadSyncStateAgain(stateName, std::move(known));
    // A state of another folder says nothing about this one.
    if (loaded.Outcome == LoadedSyncState::Loaded && loaded.State.Folder != cards)
        loaded.State.Entries.clear();
    PrepareCardFolder(cards,
        std::any_of(loaded.State.Entries.begin(), loaded.State.Entries.end(),
            [](const SyncEntry& e) { return e.HasCard; }));
    BookFile file(book);
    CardFolder place(cards);
    SyncRun run(state, table, std::move(stored), file, place, std::move(loaded.State));
    try {
        run.Run(loaded.Outcome == LoadedSyncState::Damaged, stateName);
    } catch (...) {
        // What was done is kept, so that the next run does not take it for a change; the error
        // that stopped the run is the one told.
        try {
            Save(stateName, run, place);
        } catch (...) {
        }
        throw;
    }
    file.Close();
    Save(stateName, run, place);
    return std::move(run.Result());
}

LoadedSyncState LastSyncOf(const std::string& book)
{
    return LoadSyncState(SyncStateName(book));
}

KnownUid SyncedUids(const std::string& book)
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
    return [cards = std::move(cards)](std::uint16_t recordNo, const BookRecord& record) {
        const auto found = cards.find(recordNo);
        return found != cards.end() && found->second.Parts == DigestParts(record) ? found->second.Uid
                                                                                  : std::string();
    };
}
