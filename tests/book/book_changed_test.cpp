// Two programs with one book open, as two windows would: what the second writes between the
// first one's opening and its next command. A command that would write over the other's work,
// or read a record that now holds another contact, stops with BookChanged and writes nothing;
// a command that touches nothing the other changed goes ahead.

#include "book/change_password.h"
#include "book/commit.h"
#include "book/new_book.h"
#include "book/open_book.h"
#include "book/rename_group.h"
#include "exchange/exchange.h"
#include "formats/contact_import.h"
#include "store/checked_book_lock.h"
#include "store/header.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* Changed = "La rubrica è stata modificata da un altro programma: viene riaperta";

struct Program {
    BookState state;
    ContactTable table;
    void Open() { ASSERT_EQ(OpenBook(state, table, "Casa.pab", "", TrashView::Show), OpenResult::Opened); }
    ContactRow& Row(const char* surname)
    {
        for (int i = 0; i < table.Count(); ++i)
            if (table.Row(i).Caption == surname)
                return table.Row(i);
        throw std::runtime_error(std::string("no row ") + surname);
    }
};

struct Step {
    const char* what;
    void (*run)(Program&);
};

void TrashVerdi(Program& p)
{
    p.Row("Verdi").Selected = true;
    TrashSelected(p.state, p.table, TrashView::Show);
}

const Step OtherWrites[] = {
    { "appends a contact",
        [](Program& p) {
            CommitRecord(p.state, p.table, RecordOf({ 0, "Nuovo" }), nullptr, CommitMode::Write);
        } },
    { "trashes Verdi", TrashVerdi },
    { "changes Verdi",
        [](Program& p) {
            CommitRecord(
                p.state, p.table, RecordOf({ 2, "Verdi", "Luigi" }), &p.Row("Verdi"), CommitMode::Write);
        } },
    { "renames a group", [](Program& p) { RenameGroup(p.state, 1, "Amici"); } },
    { "empties the trash", [](Program& p) { OpenBook(p.state, p.table, "Casa.pab", "", TrashView::Empty); } },
};

const Step FirstWrites[] = {
    { "saves a new contact",
        [](Program& p) {
            CommitRecord(p.state, p.table, RecordOf({ 0, "Mio" }), nullptr, CommitMode::Write);
        } },
    { "saves Verdi",
        [](Program& p) {
            CommitRecord(
                p.state, p.table, RecordOf({ 2, "Verdi", "Luca Maria" }), &p.Row("Verdi"), CommitMode::Write);
        } },
    { "trashes Verdi", TrashVerdi },
    { "renames a group", [](Program& p) { RenameGroup(p.state, 2, "Lavoro"); } },
    { "changes the password", [](Program& p) { ChangeBookPassword(p.state, "nuova"); } },
    { "exports", [](Program& p) { ExportBook(p.state, p.table, [] { return std::string("uscita.txt"); }); } },
    { "imports an exchange file",
        [](Program& p) {
            WriteFileBytes("entrata.txt", "0:Neri|Elena|||||\r\n");
            ImportFile(p.state, p.table, [] { return std::string("entrata.txt"); });
        } },
    { "imports a card",
        [](Program& p) {
            WriteFileBytes("entrata.vcf",
                "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Elena Neri\r\nN:Neri;Elena;;;\r\nEND:VCARD\r\n");
            ImportContacts(
                p.state, p.table, [] { return std::string("entrata.vcf"); }, std::nullopt);
        } },
};

TEST(BookChanged, ACommandAfterAnotherProgramsWriteStopsOrGoesAheadWithoutLosingIt)
{
    // Expected for each write of the other program (rows) and command of the first (columns):
    // true when the first stops with BookChanged.
    const bool stops[std::size(OtherWrites)][std::size(FirstWrites)] = {
        // new    Verdi  trash  rename password export import cards
        { true, true, true, true, true, true, true, true }, // appends: the file grew
        { false, true, true, false, false, false, false,
            false }, // trashes Verdi: only Verdi's record changed
        { false, true, true, false, false, false, false, false }, // changes Verdi
        { false, false, false, true, true, false, true, true }, // renames a group: only the header changed
        { true, true, true, true, true, true, true, true }, // empties the trash: another file now
    };
    for (std::size_t o = 0; o < std::size(OtherWrites); ++o)
        for (std::size_t f = 0; f < std::size(FirstWrites); ++f) {
            SCOPED_TRACE(
                std::string("the other ") + OtherWrites[o].what + ", then the first " + FirstWrites[f].what);
            TempBookDir dir;
            WriteFileBytes(
                "Casa.pab", BookBytes({ { 0, "Rossi" }, { 7, "Bianchi" }, { 2, "Verdi", "Luca" } }));
            Program first, other;
            first.Open();
            other.Open();
            OtherWrites[o].run(other);
            const std::string afterOther = FileBytes("Casa.pab");
            const std::string message = ErrorOf([&] { FirstWrites[f].run(first); });
            EXPECT_EQ(message, stops[o][f] ? Changed : "");
            if (stops[o][f]) {
                EXPECT_EQ(FileBytes("Casa.pab"), afterOther);
                EXPECT_FALSE(std::filesystem::exists("uscita.txt"));
            }
        }
}

TEST(BookChanged, TheFirstProgramsOwnWritesNeverCountAsChanges)
{
    TempBookDir dir;
    WriteFileBytes("Casa.pab", BookBytes({ { 0, "Rossi" }, { 7, "Bianchi" }, { 2, "Verdi", "Luca" } }));
    Program p;
    p.Open();
    for (const Step& step : FirstWrites) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(ErrorOf([&] { step.run(p); }), "");
    }
    // And a book just made counts as seen by its maker.
    ASSERT_EQ(ErrorOf([&] { CreateBook(p.state, p.table, "Nuova.pab", ""); }), "");
    EXPECT_EQ(ErrorOf([&] { FirstWrites[0].run(p); }), "");
    EXPECT_EQ(ErrorOf([&] { FirstWrites[3].run(p); }), "");
}

} // namespace
