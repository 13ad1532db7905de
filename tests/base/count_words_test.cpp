/*
 * Checks how counts are worded and how report lines are grouped by reason. A number becomes text,
 * the text takes a singular or plural noun, and such a phrase opens the line written for each
 * group. Lines about different contacts or files count together once they come down to the same
 * reason, which is why the stripping of prefixes is tested before the grouping.
 */
#include "base/count_words.h"
#include "base/report_reasons.h"

#include <gtest/gtest.h>

namespace {

TEST(CountWords, NumbersWithAndWithoutTheThousandsDot)
{
    // Dots are placed by counting digits from the right, so 999 has none and 1234567 has two. The
    // minus sign is not a digit: -1500 gives "-1.500".
    const struct {
        long long n;
        const char *plain, *grouped;
    } cases[] = {
        { 0, "0", "0" },
        { 999, "999", "999" },
        { 1000, "1000", "1.000" },
        { 20794, "20794", "20.794" },
        { 1234567, "1234567", "1.234.567" },
        { -1500, "-1500", "-1.500" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.n, Digits::Plain), c.plain);
        EXPECT_EQ(NumberText(c.n, Digits::Grouped), c.grouped);
    }
}

TEST(CountWords, OnlyOneTakesTheSingular)
{
    EXPECT_EQ(CountText(0, "avviso", "avvisi", Digits::Plain), "0 avvisi");
    EXPECT_EQ(CountText(1, "avviso", "avvisi", Digits::Plain), "1 avviso");
    EXPECT_EQ(CountText(2, "avviso", "avvisi", Digits::Plain), "2 avvisi");
    // The noun follows the whole number, not its last digit, so 1001 takes the plural.
    EXPECT_EQ(CountText(1001, "avviso", "avvisi", Digits::Grouped), "1.001 avvisi");
}

TEST(ReportReasons, TheReasonFollowsEveryFormOfPrefix)
{
    // File, name and row prefixes go in whatever combination they come, but a colon inside the
    // reason must stay, as after "Note". An arrow and what follows it go too, since that part
    // differs from contact to contact.
    const struct {
        const char *line, *reason;
    } cases[] = {
        { "riga 7: \"Cognome\" tagliato a 12 caratteri", "\"Cognome\" tagliato a 12 caratteri" },
        { "riga 7 (Rossi Mario): \"Cognome\" tagliato a 12 caratteri",
            "\"Cognome\" tagliato a 12 caratteri" },
        { "4274-35eb.vcf: riga 7: scheda senza END:VCARD, saltata", "scheda senza END:VCARD, saltata" },
        { "4274-35eb.vcf (Rossi Mario): riga 7: scheda senza END:VCARD, saltata",
            "scheda senza END:VCARD, saltata" },
        { "riga 12 (Verdi Anna): \"Cellulare\" scritto senza +39 → 3471234567",
            "\"Cellulare\" scritto senza +39" },
        { "Bianchi Chiara: cambiato sia qui sia nella cartella", "cambiato sia qui sia nella cartella" },
        { "a.vcf: nessuna scheda leggibile, file lasciato com'è",
            "nessuna scheda leggibile, file lasciato com'è" },
        { "riga 5: \"Note\": \"|\" sostituito con \"/\"", "\"Note\": \"|\" sostituito con \"/\"" },
        { "una riga senza prefisso", "una riga senza prefisso" },
        { "riga x: non un numero di riga", "non un numero di riga" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReasonOf(c.line), c.reason) << c.line;
}

TEST(ReportReasons, GroupsAreCountedTheMostFrequentFirst)
{
    const std::vector<std::string> lines {
        "riga 3: scheda senza END:VCARD, saltata",
        "riga 4 (Rossi Mario): \"Cognome\" tagliato a 12 caratteri",
        "b.vcf (Verdi Anna): riga 2: \"Cellulare\" scritto senza +39 → 3471234567",
        "riga 9 (Neri Ugo): \"Cognome\" tagliato a 12 caratteri",
        "c.vcf: riga 2: \"Cellulare\" scritto senza +39 → 3479999999",
        "riga 11: \"Cognome\" tagliato a 12 caratteri",
        // Lines a card or a report did not keep, counted all the same.
        "riga 90 (Neri Ugo): altre 40 righe non mostrate: \"Cognome\" tagliato a 12 caratteri",
        "un'altra riga non mostrata: \"Cellulare\" scritto senza +39",
    };
    const std::vector<ReasonCount> groups = GroupReasons(lines);
    ASSERT_EQ(groups.size(), 3u);
    // Three lines give this reason directly and a fourth stands for 40 more: 3 + 40 = 43.
    EXPECT_EQ(ReasonCountLine(groups[0], Digits::Plain), "43 volte: \"Cognome\" tagliato a 12 caratteri");
    // Two lines with different numbers after the arrow, plus "un'altra riga" counted as one, make
    // 3.
    EXPECT_EQ(ReasonCountLine(groups[1], Digits::Plain), "3 volte: \"Cellulare\" scritto senza +39");
    EXPECT_EQ(ReasonCountLine(groups[2], Digits::Plain), "1 volta: scheda senza END:VCARD, saltata");
    EXPECT_EQ(ReasonCountLine({ "x", 20794 }, Digits::Grouped), "20.794 volte: x");
    EXPECT_TRUE(GroupReasons({}).empty());
}

} // namespace
