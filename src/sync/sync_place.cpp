#include "sync/sync_place.h"

#include "sync/sync_journal.h"
#include "sync/sync_run.h"

#include "base/test_hold.h"
#include "store/book_files.h"

#include <tuple>

namespace {

auto Fields(const SyncState& s)
{
    return std::tie(s.Folder, s.Server, s.User, s.CaFile, s.SyncToken);
}

} // namespace

SyncResult SyncWithPlace(BookState& state, ContactTable& table, std::vector<BookRecord> stored,
    CardPlace& place, LoadedSyncState loaded, SyncControl* control, const FinishState& finish)
{
    const std::string stateName = SyncStateName(state.BookFileName);
    SyncState before = loaded.State;
    before.Entries.clear();
    SyncJournal journal(state.BookFileName, place.Where());
    BookFile file(state.BookFileName);
    SyncRun run(state, table, std::move(stored), file, place, std::move(loaded.State), journal, control);
    // A run stopped by an error before it did anything leaves the state as it was.
    const auto save = [&](bool ended) {
        SyncState next = run.StateToSave();
        finish(next, run.Completed());
        if (run.StateChanged() || (ended && Fields(next) != Fields(before))) {
            // The cards safe before the state that names them.
            place.Flush();
            TestHold("sync-state-save");
            SaveSyncState(stateName, next);
        }
    };
    try {
        run.Run(loaded.Outcome == LoadedSyncState::Damaged, stateName);
    } catch (...) {
        // What was done is kept, so that the next run does not take it for a change; the error
        // that stopped the run is the one told.
        try {
            save(false);
        } catch (...) {
        }
        throw;
    }
    file.Close();
    save(true);
    // Kept after an error: a write whose answer was lost may still have been done.
    journal.Remove();
    return std::move(run.Result());
}
