// The duplicate index against a plain count of keys: rows added, removed in a scattered order
// (so that holes open inside runs of neighbouring slots), added again, and the same key twice.

#include "table/contact_index.h"

#include <gtest/gtest.h>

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

    ContactIndex index(4);  // grows as the rows come
    std::map<std::pair<std::string, std::string>, int> held;
    const auto keyOf = [](const ContactRow& r) { return std::make_pair(std::string(r.Caption), std::string(r.SubItems.Mail)); };
    const auto check = [&](const char* when) {
        for (const ContactRow& r : rows)
            ASSERT_EQ(index.Has(KeyOf(r)), held[keyOf(r)] > 0) << when << ": " << r.Caption.View() << " " << r.SubItems.Mail.View();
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

} // namespace
