#include "ui/sync/sync_job.h"

#include "book/open_book.h"
#include "keyring/keyring.h"
#include "store/book_files.h"
#include "store/book_lock.h"
#include "sync/sync_book.h"
#include "table/contact_table.h"

#include <cerrno>
#include <cstdio>

SyncTarget LastTargetOf(const std::string& book)
{
    const LoadedSyncState last = LastSyncOf(book);
    if (last.Outcome != LoadedSyncState::Loaded)
        return {};
    ServerAccount account = LastServerOf(last);
    if (!account.Url.empty())
        return { SyncWith::Server, {}, std::move(account) };
    return { SyncWith::Folder, last.State.Folder, {} };
}

SyncRequest::~SyncRequest()
{
    EraseSecret(BookPassword);
    EraseSecret(ServerPassword);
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
    if (std::remove(SyncStateName(book).c_str()) != 0 && errno != ENOENT)
        ThrowIoError(errno);
}
