#pragma once

#include "sync/sync_control.h"
#include "sync/sync_result.h"
#include "sync/sync_state.h"
#include "vcard/vcard_export.h"

#include <string>
#include <string_view>
#include <vector>

// Two-way sync of the book file book (opened with password) and folder, a folder of one card a
// file, made when missing. The book's write lock is held for the whole run. Errors throw
// RunError; what was done before stays done and is in the sync state. known: the sync state as
// the caller loaded it (LastSyncOf), read again only when its file changed since.
SyncResult SyncBook(const std::string& book, std::string_view password, const std::string& folder,
    LoadedSyncState known = {});
// The same for a book its caller opened into state and table with the trash shown, its records
// as stored by that opening in stored, and holds under the write lock. A cancel through control
// stops at the next safe point.
SyncResult SyncOpenBook(BookState& state, ContactTable& table, std::vector<BookRecord> stored,
    const std::string& folder, LoadedSyncState known = {}, SyncControl* control = nullptr);

// The book's sync state as it stands: its folder, when Loaded, is the one to sync again; with
// State.Server set, the book syncs with that server (LastServerOf).
LoadedSyncState LastSyncOf(const std::string& book);

// The UIDs of the book's cards at its last sync, so that an export gives a contact the UID its
// card has on the server. Only a contact unchanged since, at the same record number, takes it,
// and only a UID fit for a file name (letters, digits and "-").
KnownUid SyncedUids(const std::string& book);
