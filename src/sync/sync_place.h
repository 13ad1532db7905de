#pragma once

#include "sync/card_place.h"
#include "sync/sync_control.h"
#include "sync/sync_result.h"
#include "sync/sync_state.h"

#include "store/book_state.h"

#include <functional>
#include <vector>

class ContactTable;

// Sets the state's fields of the place (all but the entries) as the run leaves them; completed:
// every contact and card was looked at.
using FinishState = std::function<void(SyncState& state, bool completed)>;

// The sync of an open, write-locked book (as SyncOpenBook takes it) with place, from loaded, the
// state as it stands (its entries cleared when they were of another place). The state is saved
// whenever the run changed it, also when an error stops the run; the error is then thrown.
SyncResult SyncWithPlace(BookState& state, ContactTable& table, std::vector<BookRecord> stored,
    CardPlace& place, LoadedSyncState loaded, SyncControl* control, const FinishState& finish);
