/*
 * Runs small sets of contacts through the duplicate finder and compares the groups it gives back,
 * by record numbers and by the reasons that link them. Find turns each contact into a candidate,
 * adds them in the order of the list and asks for the groups at the end. A candidate's place in
 * that order is the index by which pairs are kept apart, which is separate from its record number.
 * Names and mails are given as single Windows-1252 bytes where they hold accents or ligatures.
 */
#include "table/duplicate_groups.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A contact of a case: record number, surname, name, phone, mobile, fax, mail, extra texts.
struct Person {
    std::uint16_t record;
    std::string surname, name, phone {}, mobile {}, fax {}, mail {};
    // Copied index for index into the candidate's Extras, so a case must not list more texts than
    // that holds.
    std::vector<std::string> extras {};
};

struct Expected {
    std::vector<std::uint16_t> records;
    // The reasons of the links within the group joined by OR, so a chain held by a number and a
    // mail has SameNumber | SameMail.
    unsigned reasons;
};

// Without a second argument no pair is kept apart, which is what the cases of the first test rely
// on.
std::vector<DuplicateGroup> Find(const std::vector<Person>& people, KeptApart apart = {})
{
    DuplicateFinder finder(std::move(apart));
    for (const Person& p : people) {
        DuplicateCandidate c;
        c.RecordNo = p.record;
        c.Surname = p.surname;
        c.FirstName = p.name;
        // The three fields go into one list, which lets the phone of one contact match the mobile
        // or fax of another.
        c.Numbers = { p.phone, p.mobile, p.fax };
        c.Mail = p.mail;
        for (std::size_t i = 0; i < p.extras.size(); ++i)
            c.Extras[i] = p.extras[i];
        finder.Add(c);
    }
    return finder.Groups();
}

TEST(DuplicateGroups, WhoIsOnePerson)
{
    const struct {
        const char* what;
        std::vector<Person> people;
        std::vector<Expected> groups;
    } cases[] = {
        { "names folded: case, accents, spaces and punctuation",
            { { 1, "D'Amato", "Niccol\xf2" }, { 2, "Damato", "Niccolo" }, { 3, "DAMATO", "niccolo" },
                { 4, "Da Mato", "Nic-colo" } },
            { { { 1, 2, 3, 4 }, SameNames } } },
        { "ligatures as their two letters",
            { { 1, "Strau\xDF", "Johann" }, { 2, "STRAUSS", "johann" }, { 3, "\x8Cuvre", "C\xE6sar" },
                { 4, "OEUVRE", "Caesar" } },
            { { { 1, 2 }, SameNames }, { { 3, 4 }, SameNames } } },
        { "names swapped", { { 1, "Rossi", "Mario" }, { 2, "Mario", "ROSSI" } },
            { { { 1, 2 }, SameNames } } },
        { "one name in common is two people",
            { { 1, "Rossi", "Mario" }, { 2, "Rossi", "Luca" }, { 3, "Bianchi", "Mario" } }, {} },
        { "an empty name never matches", { { 1, "Rossi", "" }, { 2, "Rossi", "" }, { 3, "", "Rossi" } }, {} },
        { "numbers with +39 and without, in other fields",
            { { 1, "A", "", "+39 347 1234567" }, { 2, "B", "", "", "3471234567" } },
            { { { 1, 2 }, SameNumber } } },
        { "numbers with 0039", { { 1, "A", "", "", "", "0039 06/1234" }, { 2, "B", "", "06 1234" } },
            { { { 1, 2 }, SameNumber } } },
        { "39 without its plus is part of the number",
            { { 1, "A", "", "39 3471234567" }, { 2, "B", "", "3471234567" } }, {} },
        { "a number in an extra field of 6 digits or more",
            { { 1, "A", "", "", "+393471234567" }, { 2, "B", "", "", "", "", "", { "", "347-123 4567" } } },
            { { { 1, 2 }, SameNumber } } },
        { "an extra field of 5 digits, or with words, is no number",
            { { 1, "A", "", "12345" }, { 2, "B", "", "", "", "", "", { "12345" } },
                { 3, "C", "", "0612345678" }, { 4, "D", "", "", "", "", "", { "tel 0612345678" } } },
            {} },
        { "mails whatever their case, in the mail field or an extra field",
            { { 1, "A", "", "", "", "", "Mario@Rossi.IT" },
                { 2, "B", "", "", "", "", "", { "", "", "", "", " mario@rossi.it" } } },
            { { { 1, 2 }, SameMail } } },
        { "a chain of three is one group",
            { { 1, "A", "", "06 1" }, { 2, "B", "", "", "061", "", "b@x.it" },
                { 3, "C", "", "", "", "", "B@X.it" } },
            { { { 1, 2, 3 }, SameNumber | SameMail } } },
        { "groups by their first record, records ascending",
            { { 9, "Verdi", "Anna" }, { 5, "Rossi", "Mario" }, { 2, "Anna", "Verdi" },
                { 7, "rossi", "mario" } },
            { { { 2, 9 }, SameNames }, { { 5, 7 }, SameNames } } },
        { "one contact holding a number twice is no group", { { 1, "A", "", "06 1", "06 1" } }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DuplicateGroup> found = Find(c.people);
        // Stops the case when the sizes differ, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(found.size(), c.groups.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Order counts here. Records 9, 5, 2, 7 are added in that order, but the group { 2, 9
            // } comes before { 5, 7 } because 2 is the lowest record.
            EXPECT_EQ(found[i].Records, c.groups[i].records);
            EXPECT_EQ(found[i].Reasons, c.groups[i].reasons);
        }
    }
}

TEST(DuplicateGroups, PairsKeptApartAreNotLinkedStraight)
{
    // Indexes 0, 1 and 2 are linked by their names, the third one swapped, and indexes 0 and 3 by
    // the number 06 1. Keeping { 0, 3 } apart therefore drops record 4, while keeping { 0, 1 }
    // apart changes nothing, since both still meet through index 2.
    const std::vector<Person> people { { 1, "Rossi", "Mario", "06 1" }, { 2, "Rossi", "Mario" },
        { 3, "Mario", "Rossi" }, { 4, "Verdi", "Anna", "06 1" } };
    const struct {
        const char* what;
        // The pair { 0, 3 } means records 1 and 4.
        std::set<std::pair<std::size_t, std::size_t>> apart; // candidate indexes, smaller first
        std::vector<std::vector<std::uint16_t>> groups;
    } cases[] = {
        { "none", {}, { { 1, 2, 3, 4 } } },
        { "the number's pair", { { 0, 3 } }, { { 1, 2, 3 } } },
        { "a pair linked through the others stays in the group", { { 0, 1 } }, { { 1, 2, 3, 4 } } },
        { "every pair of the names", { { 0, 1 }, { 0, 2 }, { 1, 2 } }, { { 1, 4 } } },
        { "every pair", { { 0, 1 }, { 0, 2 }, { 1, 2 }, { 0, 3 } }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = Find(people, [&](std::size_t a, std::size_t b) {
            // The pair is put smaller index first, as the set holds it, so the answer does not
            // depend on the order in which the finder passes the two.
            return c.apart.contains({ std::min(a, b), std::max(a, b) });
        });
        std::vector<std::vector<std::uint16_t>> groups;
        for (const DuplicateGroup& g : found)
            groups.push_back(g.Records);
        EXPECT_EQ(groups, c.groups);
    }
}

TEST(DuplicateGroups, ReasonsAreNamedInOneOrder)
{
    // The flags are joined in another order than the names expected, which come as names, number,
    // mail.
    EXPECT_EQ(ReasonNames(SameMail | SameNames | SameNumber),
        (std::vector<std::string_view> { "nomi", "numero", "mail" }));
    EXPECT_EQ(ReasonNames(SameMail), (std::vector<std::string_view> { "mail" }));
}

} // namespace
