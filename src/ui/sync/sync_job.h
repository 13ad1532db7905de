#pragma once

#include "sync/server_sync.h"
#include "sync/sync_result.h"

#include <string>

class SyncControl;

// Where a book syncs: a folder of cards or a CardDAV server.
enum class SyncWith { Nothing, Folder, Server };
struct SyncTarget {
    SyncWith With = SyncWith::Nothing;
    std::string Folder; // Folder: absolute
    ServerAccount Account; // Server
};

// The target of the book's last sync; Nothing when it never synced or its state is damaged.
SyncTarget LastTargetOf(const std::string& book);

// Whether a book in book's folder, other than book, last synced with account's address and user:
// the password the keyring keeps for that account is still needed then.
bool AnotherBookSyncsWith(const std::string& book, const ServerAccount& account);

// One sync of the book as the window asks for it, run on a thread of its own. The passwords
// are erased when the request goes.
struct SyncRequest {
    std::string Book;
    std::string BookPassword;
    SyncTarget Target;
    std::string ServerPassword; // Server only
    SyncRequest() = default;
    SyncRequest(const SyncRequest&) = delete;
    SyncRequest& operator=(const SyncRequest&) = delete;
    ~SyncRequest();
};

// Opens the book under its write lock with the trash shown and syncs it with the request's
// target, telling control. Errors throw RunError, as the core's syncs do.
SyncResult RunBookSync(const SyncRequest& request, SyncControl& control);

// The book syncs with nothing any more: its sync state goes (a later sync is a first one, which
// links equal contacts and deletes nothing). Under the book's write lock.
void ForgetSync(const std::string& book);
