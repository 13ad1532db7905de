// The duplicate index against a plain count of keys: rows added, removed in a scattered order
// (so that holes open inside runs of neighbouring slots), added again, and the same key twice;
// keys that share their bytes or their hash; rows asked for in and out of the order they came.

#include "table/contact_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

ContactRow RowNamed(const std::string& surname, const std::string& mail)
{
    ContactRow row;
    row.Caption = surname;
    row.SubItems.Mail = mail;
    return row;
}

TEST(ContactIndex, FindsExactlyTheKeysItHoldsThroughAddsAndRemoves)
{
    constexpr int Count = 3000;
    std::vector<ContactRow> rows;
    rows.reserve(2 * Count);
    for (int i = 0; i < Count; ++i)
        rows.push_back(RowNamed("S" + std::to_string(i % (Count / 2)), std::to_string(i / (Count / 2))));
    // Every key once more, so that a key stays found while one of its rows is left.
    for (int i = 0; i < Count; ++i)
        rows.push_back(rows[static_cast<std::size_t>(i)]);

    ContactIndex index(4); // grows as the rows come
    std::map<std::pair<std::string, std::string>, int> held;
    const auto keyOf = [](const ContactRow& r) {
        return std::make_pair(std::string(r.Caption), std::string(r.SubItems.Mail));
    };
    const auto check = [&](const char* when) {
        for (const ContactRow& r : rows)
            ASSERT_EQ(index.Has(KeyOf(r)), held[keyOf(r)] > 0)
                << when << ": " << r.Caption.View() << " " << r.SubItems.Mail.View();
        ASSERT_FALSE(index.Has(KeyOf(RowNamed("S1", "x")))) << when;
    };

    for (const ContactRow& r : rows) {
        index.Add(&r);
        ++held[keyOf(r)];
    }
    check("all added");

    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ContactRow& r = rows[order[k]];
        index.Remove(&r);
        --held[keyOf(r)];
        if (k % 500 == 0)
            check("while removing");
    }
    check("all removed");

    for (std::size_t k = 0; k < order.size(); k += 3) {
        index.Add(&rows[order[k]]);
        ++held[keyOf(rows[order[k]])];
    }
    check("a third added again");
}

ContactRow RowOfKey(const std::array<std::string, 6>& texts)
{
    ContactRow row;
    row.Caption = texts[0];
    for (std::size_t i = 1; i < texts.size(); ++i)
        row.SubItems.Set(i - 1, texts[i]);
    return row;
}

TEST(ContactIndex, TellsApartKeysThatShareTheirBytesOrTheirHash)
{
    using Texts = std::array<std::string, 6>;
    const std::string mail(40, 'm');
    const struct {
        const char* what;
        Texts held, asked;
        bool found;
    } cases[] = {
        { "the same texts", { "Rossi", "Mario", "06 1", "333", "06 9", mail },
            { "Rossi", "Mario", "06 1", "333", "06 9", mail }, true },
        { "a byte moved into the next text", { "Rossi", "Mario" }, { "Ross", "iMario" }, false },
        { "a text moved to the next place", { "", "Rossi" }, { "Rossi", "" }, false },
        { "the last byte of a long mail", { "Rossi", "", "", "", "", mail },
            { "Rossi", "", "", "", "", mail.substr(0, 39) + "n" }, false },
        { "a middle word of a text over 16", { "", "", "", "", "", mail },
            { "", "", "", "", "", mail.substr(0, 20) + "n" + mail.substr(21) }, false },
        { "the middle of three bytes", { "abc" }, { "axc" }, false },
        { "an empty text against a zero byte", { "" }, { std::string(1, '\0') }, false },
        { "a word of eight bytes against one more", { "Abcdefgh" }, { "Abcdefghi" }, false },
        // Two surnames whose hashes are equal, found by trying surnames "Rossi0", "Rossi1", ...
        { "a key whose hash is equal", { "Rossi47603", "Mario" }, { "Rossi72319", "Mario" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContactRow held = RowOfKey(c.held), asked = RowOfKey(c.asked);
        ContactIndex index(1);
        index.Add(&held);
        // Once as the row expected next, once more through the slots.
        EXPECT_EQ(index.Has(KeyOf(asked)), c.found);
        EXPECT_EQ(index.Has(KeyOf(asked)), c.found);
        if (!c.found) {
            // Both held: each is found, and either stays found when the other leaves.
            index.Add(&asked);
            EXPECT_TRUE(index.Has(KeyOf(held)));
            EXPECT_TRUE(index.Has(KeyOf(asked)));
            index.Remove(&held);
            EXPECT_FALSE(index.Has(KeyOf(held)));
            EXPECT_TRUE(index.Has(KeyOf(asked)));
        }
    }
}

TEST(ContactIndex, FindsRowsAskedForInAnyOrder)
{
    constexpr int Count = 500;
    std::vector<ContactRow> rows;
    for (int i = 0; i < Count; ++i)
        rows.push_back(RowNamed("S" + std::to_string(i), ""));
    std::vector<std::size_t> inOrder(Count);
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        inOrder[i] = i;
    std::vector<std::size_t> reversed(inOrder.rbegin(), inOrder.rend()), shuffled = inOrder;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    const ContactRow absent = RowNamed("Assente", "");
    const struct {
        const char* what;
        const std::vector<std::size_t>& order;
        int removedEvery; // 0: none
    } cases[] = {
        { "in the order added", inOrder, 0 },
        { "in reverse", reversed, 0 },
        { "shuffled", shuffled, 0 },
        { "in order, every third row removed", inOrder, 3 },
        { "shuffled, every seventh row removed", shuffled, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContactIndex index(rows.size());
        for (const ContactRow& r : rows)
            index.Add(&r);
        const auto removed = [&](std::size_t i) { return c.removedEvery > 0 && i % c.removedEvery == 0; };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (removed(i))
                index.Remove(&rows[i]);
        }
        for (const std::size_t i : c.order) {
            ASSERT_EQ(index.Has(KeyOf(rows[i])), !removed(i)) << rows[i].Caption.View();
            // A key not held, asked for between two that are, leaves the walk on course.
            ASSERT_FALSE(index.Has(KeyOf(absent)));
        }
    }
}

} // namespace
