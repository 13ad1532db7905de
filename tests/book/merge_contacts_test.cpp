/*
 * Drives MergeContacts against real book files: a list of contacts is written as Casa.pab, opened
 * into a table and merged, and the file is then compared byte for byte with the expected list. A
 * change that no case expects therefore shows up as well. Run does these steps in order and
 * rewrites and reopens the book each time, so the cases of one test can share the fixture's state
 * and table. Refusals come back from Run as message text, while the last test checks an exception
 * by its type.
 */
#include "book/merge_contacts.h"

#include "base/extra_fields.h"
#include "store/book_files.h"
#include "store/checked_book_lock.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Slots count from 0 in this order, so Cellulare 2 is slot 3 and Mail2 slot 4. An empty field with
// a caption from this list is free for a merge, whereas a caption of the user's own reserves the
// field for a text with that same caption.
constexpr char DefaultCaptions[] = "Telefono 2|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|";

// Packed extra fields of (caption, text) pairs, the other slots as c has them (as a new contact
// when it has none).
Contact WithExtras(
    Contact c, const std::vector<std::pair<std::size_t, std::pair<std::string, std::string>>>& set)
{
    // Only missing captions are replaced by the defaults; the values are unpacked as they are.
    // Slots not named in set keep what an earlier call gave them, which lets ufficio be built on
    // top of rossi.
    ExtraFieldTexts extra = UnpackExtraFields(c.captions.empty() ? DefaultCaptions : c.captions, c.values);
    for (const auto& [slot, field] : set) {
        extra.Captions[slot] = field.first;
        extra.Values[slot] = field.second;
    }
    const PackedExtraFields packed = PackExtraFields(extra);
    c.captions = packed.Captions;
    c.values = packed.Values;
    return c;
}

// The call with an empty set is needed: it fills in the default captions and the packed values, so
// the contact differs from a WithExtras one just in the slots set there.
Contact Plain(int group, std::string surname, std::string name, std::string phone = "",
    std::string mobile = "", std::string fax = "", std::string mail = "")
{
    return WithExtras({ group, std::move(surname), std::move(name), std::move(phone), std::move(mobile),
                          std::move(fax), std::move(mail) },
        {});
}

class Merge : public ::testing::Test {
protected:
    // Merges the records numbered others into keep, of a book holding contacts; the trash shown.
    std::string Run(const std::vector<Contact>& contacts, std::uint16_t keep,
        std::vector<std::uint16_t> others, TrashView view = TrashView::Show)
    {
        WriteFileBytes("Casa.pab", BookBytes(contacts));
        EXPECT_EQ(OpenBook(state, table, "Casa.pab", "", view), OpenResult::Opened);
        // ErrorOf gives back the text of what the merge throws, or an empty string when it goes
        // through. The rows are looked up after OpenBook has filled the table, because
        // MergeContacts takes rows and not record numbers.
        return ErrorOf([&] {
            std::vector<ContactRow*> rows;
            for (const std::uint16_t n : others)
                rows.push_back(Row(n));
            MergeContacts(state, table, *Row(keep), rows, view);
        });
    }
    // Searches by record number because a row's index differs from it once trashed records are
    // hidden: with records 2 and 4 trashed and hidden, record 3 sits in row 1.
    ContactRow* Row(std::uint16_t n)
    {
        for (int i = 0; i < table.Count(); ++i)
            if (table.Row(i).RecordNo == n)
                return &table.Row(i);
        ADD_FAILURE() << "no row of record " << n;
        return nullptr;
    }
    TempBookDir dir;
    BookState state;
    ContactTable table;
};

TEST_F(Merge, TheOthersGoIntoTheKeptContactAndToTheTrash)
{
    // Each case keeps a contact of group 2 and merges others of group 0, so the comparisons also
    // show that a merge leaves the kept group alone.
    const Contact rossi = Plain(2, "Rossi", "Mario", "06 1234", "", "", "mario@rossi.it");
    const Contact ufficio = WithExtras(rossi, { { 0, { "Ufficio", "" } } });
    // In the first case the empty fax takes 06 999, and 06 888, now a second fax number, goes to
    // slot 0, where Fax replaces the default caption. Numbers are compared by digits without the
    // Italian prefix: +39 06/1234 and 0039061234 both come down to 061234, the digits of 06 1234.
    // In the last case Compleanno and Note move from slots 3 and 5 to the first free slots 0 and
    // 1, and Mail2 is dropped because it equals the main mail but for case.
    const struct {
        const char* what;
        std::vector<Contact> others;
        Contact merged;
        std::optional<Contact> kept {}; // rossi when none
    } cases[] = {
        { "an empty field takes the first value of the others",
            { Plain(0, "ROSSI", "mario", "", "", "06 999"), Plain(0, "Rossi", "Mario", "", "", "06 888") },
            WithExtras(Plain(2, "Rossi", "Mario", "06 1234", "", "06 999", "mario@rossi.it"),
                { { 0, { "Fax", "06 888" } } }) },
        { "a different number goes to an extra field with its field's caption",
            { Plain(0, "Rossi", "Mario", "06 5678") },
            WithExtras(rossi, { { 0, { "Telefono", "06 5678" } } }) },
        { "the same number, as its digits or with +39, is not repeated",
            { Plain(0, "Rossi", "Mario", "+39 06/1234"), Plain(0, "Rossi", "Mario", "0039061234") }, rossi },
        { "a number with words holds its digits",
            { Plain(0, "Rossi", "Mario", "061234567", "", "", "mario@rossi.it") },
            Plain(2, "Rossi", "Mario", "06 1234567 casa", "", "", "mario@rossi.it"),
            Plain(2, "Rossi", "Mario", "06 1234567 casa", "", "", "mario@rossi.it") },
        { "a number field's text without digits is a value of its own",
            { Plain(0, "Rossi", "Mario", "chiedere a Luca", "n.d."),
                Plain(0, "Rossi", "Mario", "chiedere a Luca", "", "n.d.") },
            WithExtras(Plain(2, "Rossi", "Mario", "06 1234", "n.d.", "n.d.", "mario@rossi.it"),
                { { 0, { "Telefono", "chiedere a Luca" } } }) },
        { "an empty main field takes a value held in an extra field",
            { Plain(0, "Rossi", "Mario", "", "347 1", "", "m@lavoro.it") },
            WithExtras(Plain(2, "Rossi", "Mario", "06 1234", "347 1", "", "m@lavoro.it"),
                { { 3, { "Cellulare 2", "347 1" } }, { 4, { "Mail2", "m@lavoro.it" } } }),
            WithExtras(Plain(2, "Rossi", "Mario", "06 1234"),
                { { 3, { "Cellulare 2", "347 1" } }, { 4, { "Mail2", "m@lavoro.it" } } }) },
        { "a caption the user gave an empty extra field is kept", { Plain(0, "Rossi", "Mario", "06 5678") },
            WithExtras(ufficio, { { 1, { "Telefono", "06 5678" } } }), ufficio },
        { "a text goes to the empty field the user captioned for it",
            { WithExtras(Plain(0, "Rossi", "Mario"), { { 4, { "Ufficio", "06 555" } } }) },
            WithExtras(rossi, { { 2, { "Ufficio", "06 555" } } }),
            WithExtras(rossi, { { 2, { "Ufficio", "" } } }) },
        { "the others' captions of empty fields are carried once",
            { WithExtras(Plain(0, "Rossi", "Mario"), { { 3, { "Ufficio", "" } } }),
                WithExtras(Plain(0, "Rossi", "Mario"), { { 1, { "Ufficio", "" } }, { 2, { "", "" } } }) },
            ufficio },
        { "the same mail in another case is not repeated",
            { Plain(0, "Rossi", "Mario", "", "", "", "Mario@Rossi.IT") }, rossi },
        { "a different mail goes in as Mail", { Plain(0, "Rossi", "Mario", "", "", "", "m@lavoro.it") },
            WithExtras(rossi, { { 0, { "Mail", "m@lavoro.it" } } }) },
        { "swapped names are the same, other names go in as Nome",
            { Plain(0, "Mario", "Rossi"), Plain(0, "M.", "Rossi") },
            WithExtras(rossi, { { 0, { "Nome", "M. Rossi" } } }) },
        { "extra fields are carried with their captions, those held already are not",
            { WithExtras(Plain(0, "Rossi", "Mario"),
                { { 3, { "Compleanno", "3 maggio" } }, { 4, { "Mail2", "MARIO@rossi.it" } },
                    { 5, { "Note", "amico" } } }) },
            WithExtras(rossi, { { 0, { "Compleanno", "3 maggio" } }, { 1, { "Note", "amico" } } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Contact> book { c.kept.value_or(rossi) };
        std::vector<std::uint16_t> others;
        for (const Contact& other : c.others) {
            book.push_back(other);
            // Record numbers start at 1 behind the header, so the size after the push is the
            // number of the contact just added: one kept and two others give 2 and 3.
            others.push_back(static_cast<std::uint16_t>(book.size()));
        }
        ASSERT_EQ(Run(book, 1, others), "");
        std::vector<Contact> expected { c.merged };
        // A merge takes nothing out of the file: the others stay in their places with their fields
        // as they were, and just the group byte becomes TrashGroup.
        for (Contact other : c.others) {
            other.group = TrashGroup;
            expected.push_back(other);
        }
        EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(expected));
        EXPECT_EQ(table.Row(0).SubItems.Phone, c.merged.phone);
        EXPECT_EQ(table.Row(1).Picture, TrashGroup) << "the trash shown, the others stay as trashed";
    }
}

TEST_F(Merge, WhatDoesNotFitOrIsInTheTrashIsRefusedWithTheBookUnchanged)
{
    const Contact full = WithExtras(Plain(0, "Rossi", "Mario", "06 1"),
        { { 0, { "a", "1" } }, { 1, { "b", "2" } }, { 2, { "c", "3" } }, { 3, { "d", "4" } },
            { 4, { "e", "5" } }, { 5, { "f", "6" } } });
    // 200 characters are within the limit by themselves, but the 60 of the other contact's note
    // make 260 before any separator is counted, above 250.
    const Contact long_
        = WithExtras(Plain(0, "Rossi", "Mario"), { { 0, { "Note", std::string(200, 'x') } } });
    const struct {
        const char* what;
        std::vector<Contact> book;
        std::string message;
    } cases[] = {
        { "no free extra field", { full, Plain(0, "Rossi", "Mario", "06 2") },
            "Unione non fatta: nessun campo aggiuntivo libero in \"Rossi Mario\" per Telefono \"06 2\": fare "
            "spazio e riprovare" },
        { "beyond the 250 characters of the extra fields",
            { long_, WithExtras(Plain(0, "Rossi", "Mario"), { { 1, { "Note", std::string(60, 'y') } } }) },
            "Unione non fatta: i campi aggiuntivi di \"Rossi Mario\" supererebbero i 250 caratteri con Note "
            "\"" + std::string(60, 'y')
                + "\": fare spazio e riprovare" },
        { "a caption the user gave an empty field counts as a field taken",
            { WithExtras(full, { { 5, { "Ufficio", "" } } }), Plain(0, "Rossi", "Mario", "06 2") },
            "Unione non fatta: nessun campo aggiuntivo libero in \"Rossi Mario\" per Telefono \"06 2\": fare "
            "spazio e riprovare" },
        { "the caption of another's empty field that does not fit",
            { full, WithExtras(Plain(0, "Rossi", "Mario"), { { 0, { "Ufficio", "" } } }) },
            "Unione non fatta: nessun campo aggiuntivo libero in \"Rossi Mario\" per la didascalia "
            "\"Ufficio\": "
            "fare spazio e riprovare" },
        { "another in the trash", { Plain(0, "Rossi", "Mario"), Plain(TrashGroup, "Rossi", "Mario", "06 2") },
            "Unione non fatta: \"Rossi Mario\" è nel cestino" },
        { "the kept one in the trash", { Plain(TrashGroup, "Rossi", "Mario"), Plain(0, "Rossi", "Mario") },
            "Unione non fatta: \"Rossi Mario\" è nel cestino" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Run shows the trash by default, which the last two cases rely on: under Hide a trashed
        // record has no row, and Row would find nothing to merge.
        EXPECT_EQ(Run(c.book, 1, { 2 }), c.message);
        EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(c.book));
        EXPECT_EQ(table.Row(1).Picture, c.book[1].group);
    }
}

TEST_F(Merge, ASingleContactIsNoMerge)
{
    // Record 1 is named both as the one to keep and as the one to merge, which leaves a single
    // contact; the second record is not chosen.
    const std::vector<Contact> book { Plain(0, "Rossi", "Mario"), Plain(0, "Rossi", "Mario") };
    EXPECT_EQ(Run(book, 1, { 1 }), "Unione non fatta: servono almeno due contatti");
    EXPECT_EQ(FileBytes("Casa.pab"), BookBytes(book));
}

TEST_F(Merge, WithTheTrashHiddenTheOthersLeaveTheTable)
{
    const std::vector<Contact> book { Plain(0, "Verdi", "Anna"), Plain(0, "Rossi", "Mario"),
        Plain(0, "Rossi", "Mario", "06 1"), Plain(0, "Mario", "Rossi") };
    // Record 4 is given twice and out of order, and still counts once. Records 2 and 4 bring
    // nothing new, as their names equal Rossi Mario also when swapped, so record 3 is expected
    // unchanged between the two trashed ones.
    ASSERT_EQ(Run(book, 3, { 4, 2, 4 }, TrashView::Hide), "");
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Row(1).RecordNo, 3);
    EXPECT_EQ(FileBytes("Casa.pab"),
        BookBytes({ book[0],
            { TrashGroup, "Rossi", "Mario", "", "", "", "", book[1].captions, book[1].values }, book[2],
            { TrashGroup, "Mario", "Rossi", "", "", "", "", book[3].captions, book[3].values } }));
}

TEST_F(Merge, ABookChangedByAnotherProgramIsNotWritten)
{
    const std::vector<Contact> book { Plain(0, "Rossi", "Mario"), Plain(0, "Rossi", "Mario", "06 1") };
    WriteFileBytes("Casa.pab", BookBytes(book));
    ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Hide), OpenResult::Opened);
    // Plays the other program by adding a third record after the book was opened. The merge has to
    // notice this before it writes, or the new bytes would not survive.
    const std::string changed = BookBytes({ book[0], book[1], Plain(0, "Nuovo", "") });
    WriteFileBytes("Casa.pab", changed);
    EXPECT_THROW(MergeContacts(state, table, table.Row(0), { &table.Row(1) }, TrashView::Hide), BookChanged);
    EXPECT_EQ(FileBytes("Casa.pab"), changed);
}

} // namespace
