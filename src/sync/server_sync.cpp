#include "sync/server_sync.h"

#include "base/run_error.h"

bool IsServerUrl(std::string_view target)
{
    return target.starts_with("http://") || target.starts_with("https://");
}

ServerAccessDenied::ServerAccessDenied()
    : RunError("Accesso al server negato: controllare utente e password")
{
}

SeveralAddressBooks::SeveralAddressBooks(std::vector<FoundAddressBook> books)
    : RunError("Il server ha più rubriche: indicarne una")
    , Books(std::move(books))
{
}

SyncResult SyncOpenBookWithServer(BookState&, ContactTable&, std::vector<BookRecord>, const ServerAccount&,
    std::string_view, LoadedSyncState, SyncControl*)
{
    throw RunError("Sincronizzazione con un server non ancora disponibile");
}

ServerAccount LastServerOf(const LoadedSyncState& last)
{
    if (last.Outcome != LoadedSyncState::Loaded || last.State.Server.empty())
        return {};
    return { last.State.Server, last.State.User, last.State.CaFile };
}
