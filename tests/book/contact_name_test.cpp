/*
 * Checks which text ContactName picks for a record: surname then first name, trimmed and joined by
 * one space, with Windows-1252 bytes turned into UTF-8; without names the mail wins over the
 * numbers, and the mobile over the fax.
 */
#include "book/contact_name.h"

#include "support/book_builder.h"

#include <gtest/gtest.h>

namespace {

// Every message and report line names a contact this way, also one without names.
TEST(ContactName, NamesEveryContact)
{
    const struct {
        Contact contact;
        const char* name;
    } cases[] = {
        { { 0, "Rossi", "Mario" }, "Rossi Mario" },
        { { 0, "Rossi" }, "Rossi" },
        { { 0, "", "Mario" }, "Mario" },
        { { 0, " Rossi ", " " }, "Rossi" },
        { { 0, "D'Ang\xe8lo", "Nicol\xf2" }, "D'Ang\xc3\xa8lo Nicol\xc3\xb2" },
        { { 0, "", "", "06 1", "333 2", "", "m@r.it" }, "m@r.it" },
        { { 0, " ", "", "", "333 2", "06 9" }, "333 2" },
        { { 0, "", "", "", "", "06 9" }, "06 9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactName(RecordOf(c.contact)), c.name);
}

} // namespace
