// The count lines of the import, the export and the sync: the singular only for 1.
#include "exchange/exchange.h"
#include "formats/contact_import.h"
#include "sync/sync_result.h"

#include <gtest/gtest.h>

namespace {

// Zero takes the plural as the larger numbers do, and the endings follow the gender of the word:
// "1 scheda scritta" but "1 conflitto".
TEST(SummaryLines, EveryCountAgreesWithItsNumber)
{
    // The sync's counts come as contacts added, updated and trashed, cards written and deleted,
    // conflicts. The case 2, 3, 4, 57343, 6, 7 has six different numbers, so two counts told in
    // each other's place would show. Grouped digits get a dot at the thousands, 57.343, and plain
    // ones stay whole, as in 20794.
    const struct {
        std::string line, expected;
    } cases[] = {
        { ImportSummary({ ImportResult::Done, 1, 1, {} }, Digits::Plain),
            "Fatto: 1 aggiunto, 1 doppio scartato" },
        { ImportSummary({ ImportResult::Done, 0, 0, {} }, Digits::Plain),
            "Fatto: 0 aggiunti, 0 doppi scartati" },
        { ImportSummary({ ImportResult::Done, 2, 20794, {} }, Digits::Plain),
            "Fatto: 2 aggiunti, 20794 doppi scartati" },
        { ImportSummary({ ImportResult::Done, 20000, 1, {} }, Digits::Grouped),
            "Fatto: 20.000 aggiunti, 1 doppio scartato" },
        { SyncSummary({ 1, 1, 1, 1, 1, 1 }, Digits::Plain),
            "Sincronizzato: 1 aggiunto alla rubrica, 1 aggiornato, 1 cestinato; 1 scheda scritta, 1 "
            "eliminata; 1 conflitto" },
        { SyncSummary({}, Digits::Plain),
            "Sincronizzato: 0 aggiunti alla rubrica, 0 aggiornati, 0 cestinati; 0 schede scritte, 0 "
            "eliminate; 0 conflitti" },
        { SyncSummary({ 2, 3, 4, 57343, 6, 7 }, Digits::Grouped),
            "Sincronizzato: 2 aggiunti alla rubrica, 3 aggiornati, 4 cestinati; 57.343 schede scritte, 6 "
            "eliminate; 7 conflitti" },
        { ExportSummary(1, "Casa.vcf", Digits::Plain), "Fatto: 1 contatto esportato in Casa.vcf" },
        { ExportSummary(0, "x.txt", Digits::Plain), "Fatto: 0 contatti esportati in x.txt" },
        { ExportSummary(65534, "/tmp/Casa.vcf", Digits::Grouped),
            "Fatto: 65.534 contatti esportati in /tmp/Casa.vcf" },
    };
    // The line itself tells the case when it fails, so the cases need no names.
    for (const auto& c : cases)
        EXPECT_EQ(c.line, c.expected);
}

} // namespace
