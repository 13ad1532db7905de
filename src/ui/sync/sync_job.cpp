/*
 * Links a book to its saved sync state: LastTargetOf reads from it where the book last synced,
 * RunBookSync carries out a new sync and ForgetSync removes the file. RunBookSync works on a book
 * state and table of its own, so it shares nothing with those on screen, and the window has to
 * read the book again afterwards.
 */
#include "ui/sync/sync_job.h"

#include "base/wipe_text.h"
#include "book/open_book.h"
#include "store/book_files.h"
#include "store/book_lock.h"
#include "sync/sync_book.h"
#include "table/contact_table.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

SyncTarget LastTargetOf(const std::string& book)
{
    const LoadedSyncState last = LastSyncOf(book);
    if (last.Outcome != LoadedSyncState::Loaded)
        return {};
    ServerAccount account = LastServerOf(last);
    // The server's address decides the kind: a loaded state without one is taken as a folder sync.
    if (!account.Url.empty())
        return { SyncWith::Server, {}, std::move(account) };
    return { SyncWith::Folder, last.State.Folder, {} };
}

bool AnotherBookSyncsWith(const std::string& book, const ServerAccount& account)
{
    namespace fs = std::filesystem;
    const fs::path own(book);
    const fs::path folder = own.has_parent_path() ? own.parent_path() : fs::path(".");
    // The state name of an empty book is the ending looked for; cutting it off a file's name gives
    // the book's name. A file named just like the ending has no book and is passed over.
    const std::string suffix = SyncStateName("");
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= suffix.size() || !name.ends_with(suffix))
            continue;
        const fs::path other = folder / name.substr(0, name.size() - suffix.size());
        if (other.filename() == own.filename() || !fs::is_regular_file(other, error))
            continue;
        const SyncTarget target = LastTargetOf(other.string());
        if (target.With == SyncWith::Server && target.Account.Url == account.Url
            && target.Account.User == account.User)
            return true;
    }
    return false;
}

SyncRequest::~SyncRequest()
{
    WipeText(BookPassword);
    WipeText(ServerPassword);
}

SyncResult RunBookSync(const SyncRequest& request, SyncControl& control)
{
    const BookLock lock(request.Book, LockKind::Exclusive);
    BookState state;
    ContactTable table;
    std::vector<BookRecord> stored;
    if (OpenBook(state, table, request.Book, request.BookPassword, TrashView::Show, &stored)
        != OpenResult::Opened)
        throw RunError("Password errata");
    if (request.Target.With == SyncWith::Server)
        return SyncOpenBookWithServer(
            state, table, std::move(stored), request.Target.Account, request.ServerPassword, {}, &control);
    return SyncOpenBook(state, table, std::move(stored), request.Target.Folder, {}, &control);
}

void ForgetSync(const std::string& book)
{
    const BookLock lock(book, LockKind::Exclusive);
    // A book that has no state file is already forgotten, so ENOENT counts as success.
    if (std::remove(SyncStateName(book).c_str()) != 0 && errno != ENOENT)
        ThrowIoError(errno);
}
