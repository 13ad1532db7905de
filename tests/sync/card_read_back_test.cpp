/*
 * Checks that a contact written as a new card and read again comes out unchanged wherever
 * NewCardReadsBack accepted it. RecordOf builds the record, NewCardText writes it, ReadCardContact
 * reads it, and the digests of the two records are compared part by part. A table of chosen
 * contacts pins both answers of NewCardReadsBack, and a run of generated ones looks for contacts
 * it accepts wrongly. A refusal is checked only in the table.
 */
#include "sync/card_codec.h"
#include "sync/contact_parts.h"

#include "support/book_builder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Names 2 and 5 are both "Amici" and name 3 is empty, on purpose: the cases with groups 5 and 3
// need a name that fits two groups and one that says nothing.
const BookGroupNames Groups { "Gruppo 0    ", "Gruppo 1    ", "Amici", "", "Gruppo 4    ", "Amici",
    "Gruppo 6    ", "Cestino" };

// The parts the sync takes for a card it made from record are the record's own only where
// NewCardReadsBack says so.
void ExpectReadsBack(const BookRecord& record)
{
    std::vector<std::string> report;
    const CardContact back = ReadCardContact(NewCardText(record, Groups, "u-1"), "u-1.vcf", Groups, report);
    // ASSERT leaves only this helper, so the caller's loop goes on with its next contact.
    ASSERT_TRUE(back.Readable);
    // Zero means that no part differs; the report must be empty too, as a line there would tell of
    // something the reading could not take.
    EXPECT_EQ(ChangedParts(DigestParts(record), DigestParts(back.Record)), 0u);
    EXPECT_TRUE(report.empty());
}

TEST(NewCardReadsBack, VariedContacts)
{
    // Six slots of 41 letters and a bar make 252 characters.
    std::string fullValues;
    for (const char c : std::string("abcdef"))
        fullValues += std::string(41, c) + '|';
    const struct {
        const char* what;
        Contact contact;
        bool readsBack;
    } cases[] = {
        { "plain", { 0, "Rossi", "Mario", "02 1", "333 1", "06 1", "mario@esempio.it" }, true },
        { "every extra field under its form caption",
            { 1, "Verdi", "Anna", "", "", "", "", "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
                "02 2|02 3|06 2|347 2|anna@altro.it|una nota|" },
            true },
        { "extra fields under captions of their own",
            { 2, "Bianchi", "", "", "", "", "", "Indirizzo|Compleanno|Ditta|Sito|Casa|Note|",
                "Via Po 1|1970-01-02|Acme|http://a.it|06 9|x: y; z, w|" },
            true },
        { "a group named as another one", { 5, "Neri", "Tom" }, true },
        { "a group without a name", { 3, "Gialli" }, true },
        { "a group an import made, below zero", { -1, "Viola" }, true },
        { "characters a card escapes", { 0, "D'Amico;x", "a,b\\c", "02:1", "=3", "", "\"a\"@b.it" }, true },
        { "texts ending in a backslash",
            { 0, "Rossi\\", "Mario\\", "", "", "", "", "Indirizzo|Note|||||", "Via Po\\|x\\|||||" }, true },
        { "Windows-1252 letters, undefined bytes and controls",
            { 0, "\x80\xe0\xe8\xff", "\x81\x8d\x8f\x90\x9d", "\xa0\x9f", "\t\x01\x7f", "", "\xe0@\xe8.it" },
            true },
        { "spaces around and alone", { 0, " Rossi ", "   ", " ", "", "", " a@b.it " }, true },
        { "every field full",
            { 4, "Abcdefghijkl", "Mnopqrstuvwx", "012345678901234", "345678901234", "987654321098765",
                std::string(29, 'm') + "@esempio.it", "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|",
                fullValues },
            true },
        { "a note of two lines", { 0, "Rossi", "", "", "", "", "", "||||||", "|||||riga 1\r\nriga 2|" },
            false },
        { "a line feed in a name", { 0, "Rossi", "Ma\nrio" }, false },
        { "a caption too long to pack again", { 0, "Rossi", "", "", "", "", "", std::string(80, 'c'), "x|" },
            false },
        { "values just filling the record",
            { 0, "Rossi", "", "", "", "", "", "Note||||||", std::string(249, 'x') + "||||||" }, true },
        { "a note that lost its last bars to the record's end",
            { 0, "Rossi", "", "", "", "", "", "Note|Telefono 3|||||", std::string(250, 'x') + "|||||" },
            false },
        { "a web address that did",
            { 0, "Rossi", "", "", "", "", "", "Sito|||||", std::string(250, 'x') + "|||||" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BookRecord record = RecordOf(c.contact);
        EXPECT_EQ(NewCardReadsBack(record), c.readsBack);
        // For a refused contact the parts may differ or not, so there is nothing to compare.
        if (c.readsBack)
            ExpectReadsBack(record);
    }
}

// Many contacts of mixed texts, the same every run.
TEST(NewCardReadsBack, HoldsForEveryContactItAccepts)
{
    // The standard fixes the numbers mt19937 gives for a seed, and the code takes remainders
    // instead of a library distribution, so the contacts do not depend on the library.
    std::mt19937 random(7);
    static const std::string plain = "abcXYZ019 .-@+()'\"";
    // The length is given because the text ends in a zero byte, which would otherwise be left out.
    static const std::string odd("\r\n;,:\\=\t\x01\x7f\x80\x81\x9d\xa0\xe0\xff\0", 17);
    const auto text = [&](std::size_t longest, bool oddOnes) {
        // Lengths run from 0 to longest + 2, so text(12, ...) gives up to 14 characters.
        std::string s(random() % (longest + 3), ' ');
        for (char& c : s) {
            const std::string& pool = oddOnes && random() % 4 == 0 ? odd : plain;
            c = pool[random() % pool.size()];
        }
        return s;
    };
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        const bool oddOnes = random() % 2 == 0;
        // Groups run from -2 to 7. The braces draw the texts from left to right, which keeps the
        // sequence fixed.
        Contact c { static_cast<int>(random() % 10) - 2, text(12, oddOnes), text(12, oddOnes),
            text(15, oddOnes), text(12, oddOnes), text(15, oddOnes), text(40, oddOnes) };
        // Neither pool holds a bar, so the bars added here are the only ones and the slots stay
        // six.
        for (int slot = 0; slot < 6; ++slot) {
            c.captions += (random() % 2 ? "Note" : text(10, oddOnes)) + "|";
            c.values += text(35, oddOnes) + "|";
        }
        const BookRecord record = RecordOf(c);
        if (!NewCardReadsBack(record))
            continue;
        ++accepted;
        SCOPED_TRACE(i);
        ExpectReadsBack(record);
    }
    // Without this, a NewCardReadsBack that refused everything would pass.
    EXPECT_GT(accepted, 1000) << "the odd texts, not the plain ones, should be the ones turned away";
}

} // namespace
