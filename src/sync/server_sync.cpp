#include "sync/server_sync.h"

#include "sync/server_cards.h"
#include "sync/sync_place.h"

#include "net/web_address.h"
#include "store/book_files.h"

#include <sys/prctl.h>

bool IsServerUrl(std::string_view target)
{
    return target.starts_with("http://") || target.starts_with("https://");
}

SyncResult SyncOpenBookWithServer(BookState& state, ContactTable& table, std::vector<BookRecord> stored,
    const ServerAccount& account, std::string_view serverPassword, LoadedSyncState known,
    SyncControl* control)
{
    // The state keeps the address: a password in it would be written there.
    if (HoldsCredentials(account.Url))
        throw RunError("Indirizzo non valido: l'utente e la password non vanno nell'indirizzo");
    if (!account.User.empty() && SendsInClear(account.Url))
        throw RunError("Password non inviata in chiaro: usare un indirizzo https:// (http:// solo per "
                       "questo computer): "
            + account.Url);
    LoadedSyncState loaded = LoadSyncStateAgain(SyncStateName(state.BookFileName), std::move(known));
    const bool sameAccount = loaded.Outcome == LoadedSyncState::Loaded && loaded.State.Server == account.Url
        && loaded.State.User == account.User;
    DavClient client(account.User, serverPassword, account.CaFile);
    // The address book found once is kept: a later run asks for it no more.
    const std::string collection = sameAccount ? FollowedUrl(account.Url, loaded.State.Folder)
                                               : AsCollection(FindAddressBook(client, account.Url).Url);
    if (!sameAccount || loaded.State.Folder != collection) {
        // A state of another place says nothing about this one.
        loaded.State.Entries.clear();
        loaded.State.SyncToken.clear();
    }
    ServerCards place(client, collection, loaded.State);
    return SyncWithPlace(state, table, std::move(stored), place, std::move(loaded), control,
        [&](SyncState& next, bool completed) {
            next.Server = account.Url;
            next.User = account.User;
            next.CaFile = account.CaFile;
            // A run stopped before the end keeps the last token: what it did not take is listed again.
            if (completed)
                next.SyncToken = place.NewToken();
        });
}

void KeepOutOfCoreDumps()
{
    ::prctl(PR_SET_DUMPABLE, 0);
}

ServerAccount LastServerOf(const LoadedSyncState& last)
{
    if (last.Outcome != LoadedSyncState::Loaded || last.State.Server.empty())
        return {};
    return { last.State.Server, last.State.User, last.State.CaFile };
}
