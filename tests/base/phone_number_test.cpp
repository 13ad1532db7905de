/*
 * Checks how a phone number is made to fit a field, when two spellings count as the same number,
 * and how the change is reported. The fitted result carries both the text and the form chosen, and
 * the report wording is built from that result.
 */
#include "base/phone_number.h"

#include <gtest/gtest.h>

namespace {

// The main fields' widths: "Telefono" and "Fax" take 15 characters, "Cellulare" 12.
TEST(PhoneNumber, ANumberIsWrittenInTheFirstFormThatFits)
{
    // The forms are tried from the least changed on: as written, then without spaces and signs,
    // then without the Italian prefix. "+39 347 123 4567" has 16 characters and its compact form
    // 13, so width 15 takes the compact form and width 12 needs the national one with 10. A number
    // that fits in no form comes back whole as TooLong, not cut.
    const struct {
        const char* number;
        std::size_t width;
        FittedNumber::Form how;
        const char* text;
    } cases[] = {
        { "347 1234567", 12, FittedNumber::AsWritten, "347 1234567" },
        { "+39 347 123 4567", 12, FittedNumber::National, "3471234567" },
        { "0039 347 123 4567", 12, FittedNumber::National, "3471234567" },
        { "+39 347 123 4567", 15, FittedNumber::Compacted, "+393471234567" },
        { "+39 06 1234 5678", 15, FittedNumber::Compacted, "+390612345678" },
        { "+39 06 1234 5678", 12, FittedNumber::National, "0612345678" },
        { "0039 (06) 1234-5678", 15, FittedNumber::Compacted, "00390612345678" },
        { "06 12.34.56.78 int", 12, FittedNumber::TooLong, "06 12.34.56.78 int" },
        { "+44 (20) 7946-0958", 15, FittedNumber::Compacted, "+442079460958" },
        { "+44 7911 123 456 789", 12, FittedNumber::TooLong, "+44 7911 123 456 789" },
        // A 0 in brackets is dialled only inside the foreign country; an Italian one is kept.
        { "+44 (0)20 7946 0958", 15, FittedNumber::Compacted, "+442079460958" },
        { "0044 (0)20 7946 0958", 15, FittedNumber::Compacted, "00442079460958" },
        { "+39 (0)6 1234 5678", 15, FittedNumber::Compacted, "+390612345678" },
        { "+39 333 1234 5678 9012", 12, FittedNumber::TooLong, "+39 333 1234 5678 9012" },
        // Not an Italian number once the prefix is gone: no digits, or text in them.
        { "+39 interno 12", 10, FittedNumber::TooLong, "+39 interno 12" },
        { "0039 - - - - -", 12, FittedNumber::Compacted, "0039" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const FittedNumber fitted = FitNumber(c.number, c.width);
        EXPECT_EQ(fitted.How, c.how);
        EXPECT_EQ(fitted.Text, c.text);
    }
}

TEST(PhoneNumber, TheNationalAndInternationalFormsAreOneNumber)
{
    // Only the Italian prefix may be missing on one side; +44 makes a different number. A bare
    // "+39" is not equal to an empty number, although nothing is left once the prefix is taken
    // off.
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        { "3471234567", "+39 347 123 4567", true },
        { "3471234567", "0039 347 1234567", true },
        { "06 1234 5678", "+39-06-12345678", true },
        { "06 1234 5678", "0612345678", true },
        { "3471234567", "+44 347 123 4567", false },
        { "3471234567", "3471234568", false },
        { "", "", true },
        { "", "+39", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameNumber(c.a, c.b), c.same);
        // The answer must not depend on which number comes first.
        EXPECT_EQ(SameNumber(c.b, c.a), c.same);
    }
}

TEST(PhoneNumber, TheReasonNamesTheKindFirstThenWhatWasWritten)
{
    // The number comes after the arrow, so the words before it are the same for every contact and
    // such lines can be counted together.
    EXPECT_EQ(FittedNumberReason("Cellulare", FitNumber("+39 347 123 4567", 12)),
        "\"Cellulare\" scritto senza +39 → 3471234567");
    EXPECT_EQ(FittedNumberReason("Telefono", FitNumber("+39 06 1234 5678", 15)),
        "\"Telefono\" scritto senza spazi né segni → +390612345678");
}

} // namespace
