#pragma once

#include "sync/sync_book.h"
#include "sync/sync_control.h"

#include "net/address_book_search.h"

#include <string>
#include <string_view>
#include <vector>

// Two-way sync of a book with an address book on a CardDAV server, by the folder sync's rules.

struct ServerAccount {
    // An address book's URL, or the server's or the account's, from which the address book is
    // found (http:// or https://).
    std::string Url;
    std::string User;
    std::string CaFile; // an authority trusted besides the system's; empty: the system's only
};

// True for a sync target that names a server rather than a folder.
bool IsServerUrl(std::string_view target);

// A refused login throws ServerAccessDenied (401/403, "Accesso al server negato: ..."); an account
// of several address books SeveralAddressBooks, whose Books the caller may offer (net/).

// The sync of a book its caller opened into state and table with the trash shown, its records as
// stored by that opening in stored, and holds under the write lock, with the server's address
// book. serverPassword is used for this run only, never kept. Errors throw RunError (the book
// unchanged when nothing was done yet); a cancel through control stops at the next safe point.
SyncResult SyncOpenBookWithServer(BookState& state, ContactTable& table, std::vector<BookRecord> stored,
    const ServerAccount& account, std::string_view serverPassword, LoadedSyncState known = {},
    SyncControl* control = nullptr);

// No core dump of this process is written, nor may another process of the user read its memory:
// called before a server password is asked or read.
void KeepOutOfCoreDumps();

// The server account of the book's last sync, when it was with a server (Url empty otherwise).
ServerAccount LastServerOf(const LoadedSyncState& last);
