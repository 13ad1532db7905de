#pragma once

#include "book/change_password.h"
#include "book/commit.h"
#include "book/open_book.h"
#include "book/rename_group.h"
#include "exchange/exchange.h"
#include "store/book_files.h"
#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

// The commands that use the file of an open book, and a directory to run them in: the book
// Casa.pab of three contacts, the third in the trash, and the exchange file entrata.txt.

struct BookCommand {
    const char* what;
    void (*run)(BookState&, ContactTable&);
};

inline const BookCommand BookCommands[] = {
    { "save a new contact",
        [](BookState& s, ContactTable& t) {
            CommitRecord(s, t, RecordOf({ 2, "Quattro", "Dario" }), nullptr, CommitMode::Write);
        } },
    { "save a changed contact",
        [](BookState& s, ContactTable& t) {
            CommitRecord(s, t, RecordOf({ 3, "Uno", "Anna Maria" }), &t.Row(0), CommitMode::Write);
        } },
    { "trash a contact",
        [](BookState& s, ContactTable& t) {
            t.Row(1).Selected = true;
            TrashSelected(s, t, TrashView::Hide);
        } },
    { "export",
        [](BookState& s, ContactTable& t) { ExportBook(s, t, [] { return std::string("uscita.txt"); }); } },
    { "import",
        [](BookState& s, ContactTable& t) { ImportFile(s, t, [] { return std::string("entrata.txt"); }); } },
    { "rename a group", [](BookState& s, ContactTable&) { RenameGroup(s, 2, "Amici"); } },
    { "change the password", [](BookState& s, ContactTable&) { ChangeBookPassword(s, "nuova"); } },
};

// Records of Casa.pab, header included.
inline constexpr std::uint16_t BookRecords = 4;

class BookCommandTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::permissions(dir.Path(), std::filesystem::perms::all); }
    // A fresh book and exchange file. As root the commands run as nobody (RunUnprivileged), so
    // that permissions apply; nobody owns the files then.
    void Prepare()
    {
        for (const auto& e : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(e.path());
        WriteFileBytes(
            "Casa.pab", BookBytes({ { 0, "Uno", "Anna" }, { 1, "Due", "Bruno" }, { 7, "Tre", "Carla" } }));
        WriteFileBytes("entrata.txt", "0:Cinque|Elena|||||\r\n");
        if (geteuid() == 0) {
            ASSERT_EQ(chown("Casa.pab", Nobody, Nobody), 0);
            ASSERT_EQ(chown("entrata.txt", Nobody, Nobody), 0);
        }
    }
    static constexpr uid_t Nobody = 65534;
    TempBookDir dir;
};
