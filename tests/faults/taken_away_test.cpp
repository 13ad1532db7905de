// Commands on an open book whose file is taken away under them: deleted, replaced by a
// directory, made read-only. Each command stops with the run time's message and changes nothing
// on disk; an appended row is taken back.

#include "book_commands.h"
#include "descriptors.h"

#include "support/error_of.h"
#include "support/unprivileged.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// takeAway is a plain function pointer, so the lambdas below can capture nothing and act on the
// fixed name Casa.pab in the current directory.
struct Fault {
    const char* what;
    void (*takeAway)();
    const char* message;
};

const Fault Faults[] = {
    { "deleted", [] { fs::remove("Casa.pab"); }, "File not found" },
    { "replaced by a directory",
        [] {
            // The file has to go first: create_directory cannot make a directory where a file of
            // that name stands.
            fs::remove("Casa.pab");
            fs::create_directory("Casa.pab");
        },
        "File access denied" },
    { "made read-only", [] { chmod("Casa.pab", 0444); }, "File access denied" },
};

// Opens the book, takes it away, runs the command: its message, followed by whatever else changed.
std::string RunTakenAway(const Fault& fault, const BookCommand& command)
{
    BookState state;
    ContactTable table;
    // The text returned here equals none of the fault messages, so a book that does not open fails
    // the test instead of passing for a stopped command.
    if (OpenBook(state, table, "Casa.pab", "", TrashView::Hide) != OpenResult::Opened)
        return "not opened";
    fault.takeAway();
    // The measures are taken after the fault, so that the file it removed or replaced is not
    // counted as the command's doing.
    const auto files = Directory();
    const int rows = table.Count();
    const std::uint16_t next = state.NextRecordNo;
    const long descriptors = OpenDescriptors();
    // A command that raises no error gives an empty text, which matches no fault's message. Each
    // change found below is appended, so the one comparison in the test covers both the message
    // and the side effects.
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

using TakenAway = BookCommandTest;

TEST_F(TakenAway, EveryCommandStopsWithTheMessageAndChangesNothing)
{
    for (const Fault& fault : Faults)
        for (const BookCommand& command : BookCommands) {
            // Each pairing needs its own book, as the fault of the one before has deleted,
            // replaced or locked it.
            Prepare();
            // Root may write a file of mode 0444, so the run needs an ordinary user's rights for
            // the read-only fault to show.
            EXPECT_EQ(RunUnprivileged([&] { return RunTakenAway(fault, command); }), fault.message)
                << "book " << fault.what << ", " << command.what;
        }
}

TEST_F(TakenAway, AReadOnlyBookOrADirectoryDoesNotOpen)
{
    Prepare();
    const std::string bytes = FileBytes("Casa.pab");
    // Opening needs write access even with Show, which neither hides nor removes trash: the same
    // message is expected for the three options.
    chmod("Casa.pab", 0444);
    fs::create_directory("Cartella.pab");
    for (const char* name : { "Casa.pab", "Cartella.pab" })
        for (TrashView view : { TrashView::Show, TrashView::Hide, TrashView::Empty }) {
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
