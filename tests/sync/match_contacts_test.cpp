/*
 * Checks how the contacts remembered from the last sync are found again in a book whose records
 * may have moved, changed or gone. Short texts become keys through Key and Keys, MatchContacts
 * pairs the two lists, and the result is compared with the expected book index of each remembered
 * contact. The order of the texts matters, because it gives the record numbers and is itself used
 * for pairing.
 */
#include "sync/match_contacts.h"

#include "support/book_builder.h"

#include <gtest/gtest.h>

namespace {

// "Surname phone", "Surname/FirstName phone", "Surname phone T" for a trashed state entry
// without card.
MatchKey Key(std::uint16_t recordNo, const std::string& text)
{
    Contact c;
    // Without a space this is npos, and the whole text is the surname.
    const std::size_t space = text.find(' ');
    c.surname = text.substr(0, space);
    if (const std::size_t slash = c.surname.find('/'); slash != std::string::npos) {
        // The first name is taken before the erase below cuts it off.
        c.firstName = c.surname.substr(slash + 1);
        c.surname.erase(slash);
    }
    const bool trash = text.ends_with(" T");
    // Leaves out the space before the phone and the " T" after it: "Neri 3 T" has 8 characters and
    // its space at 4, so 8 - 4 - 3 = 1 character, "3".
    if (space != std::string::npos)
        c.phone = text.substr(space + 1, trash ? text.size() - space - 3 : std::string::npos);
    // Group 7 is the trash.
    c.group = trash ? 7 : 0;
    return { recordNo, DigestParts(RecordOf(c)), trash };
}

// Record numbers start at 1 and follow the order of the texts, so leaving out a text moves the
// later numbers down, as emptying the trash does.
std::vector<MatchKey> Keys(const std::vector<std::string>& texts)
{
    std::vector<MatchKey> keys;
    for (std::size_t i = 0; i < texts.size(); ++i)
        keys.push_back(Key(static_cast<std::uint16_t>(i + 1), texts[i]));
    return keys;
}

// The texts are those Key reads. An expected -1 stands for a contact that has no partner in the
// book.
struct MatchCase {
    const char* what;
    std::vector<std::string> state, book;
    std::vector<int> expected; // book index of each state entry
    // Only the case of another book, where nothing is equal or alike, sets this to false.
    bool belongs = true;
};

// The cases show what counts: an equal contact first, then an equal name, then the place among the
// neighbours already paired. What stays doubtful is left unpaired, since a wrong pair would give
// one contact the card of another.
TEST(MatchContacts, FindsContactsAgain)
{
    // In the last case but one Kappa is record 1 on both sides, so the numbers have not moved:
    // Bruno pairs by name, Alba goes to Xilo as record 2 and Carli to Ypsi as record 4, leaving
    // Zeta over. In the last case Kappa went from record 2 to 1, and Alba and Carli face three
    // book contacts before Lima, so both get -1.
    const MatchCase cases[] = {
        { "unchanged", { "Rossi 1", "Verdi 2" }, { "Rossi 1", "Verdi 2" }, { 0, 1 } },
        { "emptied trash moves the later ones down", { "Rossi 1", "Neri 3 T", "Verdi 2" },
            { "Rossi 1", "Verdi 2" }, { 0, -1, 1 } },
        { "a phone changed in place", { "Rossi 1", "Verdi 2", "Bruni 4" },
            { "Rossi 1", "Verdi 9", "Bruni 4" }, { 0, 1, 2 } },
        { "a name changed in place, then one appended", { "Rossi 1", "Verdi 2" },
            { "Rossi 1", "Viola 2", "Nuovo 5" }, { 0, 1 } },
        { "trash emptied and a phone changed", { "Rossi 1", "Neri 3 T", "Verdi 2" }, { "Rossi 1", "Verdi 8" },
            { 0, -1, 1 } },
        { "trash emptied and a name changed", { "Rossi 1", "Neri 3 T", "Verdi 2" }, { "Rossi 1", "Viola 2" },
            { 0, -1, 1 } },
        { "only appended", { "Rossi 1" }, { "Rossi 1", "Verdi 2" }, { 0 } },
        { "equal contacts keep their order", { "Rossi 1", "Rossi 1" }, { "Rossi 1", "Rossi 1" }, { 0, 1 } },
        { "an emptied contact that was not trashed at the last sync", { "Rossi 1", "Neri 3", "Verdi 2" },
            { "Rossi 1", "Verdi 2" }, { 0, -1, 1 } },
        { "another book", { "Rossi 1", "Verdi 2" }, { "Gialli 5", "Bianchi 6" }, { -1, -1 }, false },
        { "no state yet", {}, { "Rossi 1" }, {} },
        { "equal contacts out of order: each after the one paired before",
            { "Rossi 1", "Verdi 2", "Rossi 1" }, { "Rossi 1", "Rossi 1", "Verdi 2" }, { 0, 2, -1 } },
        { "more equal ones in the state than in the book", { "Rossi 1", "Rossi 1", "Rossi 1" },
            { "Rossi 1", "Rossi 1", "Verdi 2" }, { 0, 1, 2 } },
        { "every phone changed, same names: in order", { "Rossi 1", "Rossi 2", "Rossi 3" },
            { "Rossi 7", "Rossi 8", "Rossi 9" }, { 0, 1, 2 } },
        { "a same name taken only after the one paired before", { "Rossi 1", "Verdi 2", "Rossi 3" },
            { "Rossi 7", "Rossi 8", "Verdi 9" }, { 0, 2, 1 } },
        { "a same name with one fewer in the book", { "Rossi 1", "Rossi 2", "Verdi 3" },
            { "Rossi 8", "Verdi 9" }, { 0, -1, 1 } },
        { "same surname, another first name", { "Rossi/Mario 1", "Rossi/Anna 2" },
            { "Rossi/Anna 8", "Rossi/Mario 9" }, { 1, 0 } },
        { "nothing equal: the names pair, the rest in order", { "Alba 1", "Bruno 2", "Carli 3", "Dini 4" },
            { "Bruno 9", "Alba 8", "Dini 7", "Carli 6" }, { 1, 0, 3, 2 } },
        { "the rest uneven: the same record number where the numbers have not moved",
            { "Kappa 5", "Alba 1", "Bruno 2", "Carli 3" },
            { "Kappa 5", "Xilo 1", "Bruno 6", "Ypsi 2", "Zeta 3" }, { 0, 1, 2, 3 } },
        { "the rest uneven after moved numbers: left unpaired",
            { "Xilo 9", "Kappa 5", "Alba 1", "Carli 3", "Lima 6", "Mike 7" },
            { "Kappa 5", "Quinto 1", "Resto 2", "Sesto 3", "Lima 6", "Mike 7" }, { -1, 0, -1, -1, 4, 5 } },
    };
    for (const MatchCase& c : cases) {
        const ContactMatch match = MatchContacts(Keys(c.state), Keys(c.book));
        EXPECT_EQ(match.Belongs, c.belongs) << c.what;
        // For a book that does not belong the indexes are not compared; the -1s of that case are
        // there for the reader only.
        if (c.belongs) {
            EXPECT_EQ(match.BookIndexOf, c.expected) << c.what;
        }
    }
}

} // namespace
