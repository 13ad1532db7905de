#include "sync/sync_result.h"

std::string SyncSummary(const SyncCounts& c)
{
    return "Sincronizzato: " + std::to_string(c.Added) + " aggiunti alla rubrica, "
        + std::to_string(c.Updated) + " aggiornati, " + std::to_string(c.Trashed) + " cestinati; "
        + std::to_string(c.Written) + " schede scritte, " + std::to_string(c.Deleted) + " eliminate; "
        + std::to_string(c.Conflicts) + " conflitti";
}
