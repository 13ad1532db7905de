/*
 * Joins the six counts of a sync into one Italian line: changes to the book, then card files, then
 * conflicts, each with its singular and plural wording.
 */
#include "sync/sync_result.h"

std::string SyncSummary(const SyncCounts& c, Digits digits)
{
    return "Sincronizzato: " + CountText(c.Added, "aggiunto alla rubrica", "aggiunti alla rubrica", digits)
        + ", " + CountText(c.Updated, "aggiornato", "aggiornati", digits) + ", "
        + CountText(c.Trashed, "cestinato", "cestinati", digits) + "; "
        + CountText(c.Written, "scheda scritta", "schede scritte", digits) + ", "
        + CountText(c.Deleted, "eliminata", "eliminate", digits) + "; "
        + CountText(c.Conflicts, "conflitto", "conflitti", digits);
}
