// Commands on an open book whose file is taken away under them: deleted, replaced by a
// directory, made read-only. Each command stops with the run time's message and changes nothing
// on disk; an appended row is taken back.

#include "descriptors.h"

#include "exchange/exchange.h"
#include "store/book_files.h"
#include "store/commit.h"
#include "store/header.h"
#include "store/open_book.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;

const std::vector<Contact> Book {{0, "Uno", "Anna"}, {1, "Due", "Bruno"}, {7, "Tre", "Carla"}};

struct Fault {
    const char* what;
    void (*takeAway)();
    const char* message;
};

const Fault Faults[] = {
    {"deleted", [] { fs::remove("Casa.pab"); }, "File not found"},
    {"replaced by a directory",
     [] {
         fs::remove("Casa.pab");
         fs::create_directory("Casa.pab");
     },
     "File access denied"},
    {"made read-only", [] { chmod("Casa.pab", 0444); }, "File access denied"},
};

struct Command {
    const char* what;
    void (*run)(BookState&, ContactTable&);
};

const Command Commands[] = {
    {"save a new contact",
     [](BookState& s, ContactTable& t) {
         s.RecordBuffer = RecordOf({2, "Quattro", "Dario"});
         CommitRecord(s, t, nullptr, CommitMode::Write);
     }},
    {"save a changed contact",
     [](BookState& s, ContactTable& t) {
         s.RecordBuffer = RecordOf({3, "Uno", "Anna Maria"});
         CommitRecord(s, t, &t.Row(0), CommitMode::Write);
     }},
    {"trash a contact",
     [](BookState& s, ContactTable& t) {
         t.Row(1).Selected = true;
         TrashSelected(s, t, TrashView::Hide);
     }},
    {"export", [](BookState& s, ContactTable& t) { ExportBook(s, t, [] { return std::string("uscita.txt"); }); }},
    {"import", [](BookState& s, ContactTable& t) { ImportFile(s, t, [] { return std::string("entrata.txt"); }); }},
    {"rename a group", [](BookState& s, ContactTable&) { RenameGroup(s, 2, "Amici"); }},
    {"change the password",
     [](BookState& s, ContactTable&) {
         SetPassword(s, "nuova");
         ApplyGroupNames(s, true);
         WriteRecord(s, 0);
     }},
};

// Every entry of the current directory with its bytes; a directory shows as "<dir>".
std::map<std::string, std::string> Directory()
{
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator("."))
        entries[e.path().filename().string()] = e.is_directory() ? "<dir>" : FileBytes(e.path());
    return entries;
}

// Opens the book, takes it away, runs the command: its message, followed by whatever else changed.
std::string RunTakenAway(const Fault& fault, const Command& command)
{
    BookState state;
    ContactTable table;
    if (OpenBook(state, table, "Casa.pab", "", TrashView::Hide) != OpenResult::Opened)
        return "not opened";
    fault.takeAway();
    const auto files = Directory();
    const int rows = table.Count();
    const std::uint16_t next = state.NextRecordNo;
    const long descriptors = OpenDescriptors();
    std::string result = ErrorOf([&] { command.run(state, table); });
    if (OpenDescriptors() != descriptors)
        result += ", a file left open";
    if (Directory() != files)
        result += ", files changed";
    if (table.Count() != rows)
        result += ", rows changed";
    if (state.NextRecordNo != next)
        result += ", next record number changed";
    if (state.BookFileName != "Casa.pab")
        result += ", book closed";
    return result;
}

class TakenAway : public ::testing::Test {
protected:
    void SetUp() override { fs::permissions(dir.Path(), fs::perms::all); }
    // A fresh book and import file. As root the commands run as nobody, so that permissions
    // apply; nobody owns the book then.
    void Prepare()
    {
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        WriteFileBytes("Casa.pab", BookBytes(Book));
        WriteFileBytes("entrata.txt", "0:Cinque|Elena|||||\r\n");
        if (geteuid() == 0) {
            ASSERT_EQ(chown("Casa.pab", Nobody, Nobody), 0);
        }
    }
    TempBookDir dir;
};

TEST_F(TakenAway, EveryCommandStopsWithTheMessageAndChangesNothing)
{
    for (const Fault& fault : Faults)
        for (const Command& command : Commands) {
            Prepare();
            EXPECT_EQ(RunUnprivileged([&] { return RunTakenAway(fault, command); }), fault.message)
                << "book " << fault.what << ", " << command.what;
        }
}

TEST_F(TakenAway, AReadOnlyBookOrADirectoryDoesNotOpen)
{
    Prepare();
    const std::string bytes = FileBytes("Casa.pab");
    chmod("Casa.pab", 0444);
    fs::create_directory("Cartella.pab");
    for (const char* name : {"Casa.pab", "Cartella.pab"})
        for (TrashView view : {TrashView::Show, TrashView::Hide, TrashView::Empty}) {
            const std::string result = RunUnprivileged([&] {
                BookState state;
                ContactTable table;
                const long descriptors = OpenDescriptors();
                std::string message = ErrorOf([&] { OpenBook(state, table, name, "", view); });
                if (!state.BookFileName.empty() || table.Count() != 0)
                    message += ", opened";
                if (OpenDescriptors() != descriptors)
                    message += ", a file left open";
                return message;
            });
            EXPECT_EQ(result, "File access denied") << name << ", trash option " << static_cast<int>(view);
        }
    EXPECT_EQ(FileBytes("Casa.pab"), bytes);
}

} // namespace
