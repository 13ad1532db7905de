// Two tool processes on one book, held at chosen points of their commands (QUIBRO_TEST_HOLD), and
// tools killed there: no interleaving loses a contact, no kill leaves a copy of the contacts.

#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Compared with the whole error output, so a refused command may print nothing besides it.
constexpr const char* Busy = "Rubrica in uso da un altro programma: riprovare\n";

// Runs the tool without a hold point, so it goes straight through to its end.
Outcome Tool(const std::vector<std::string>& args, const std::string& input = "")
{
    return ToolRun(QUIBRO_BOOK, args, input).Wait();
}

// An exchange file of three contacts whose surnames start with prefix.
std::string ThreeContacts(const std::string& prefix)
{
    // For "A" the lines are 0:A1|Nome|||||, then A2 and A3, with CR LF at the end. The surnames
    // differ, so an import has no doubles to discard among them.
    std::string text;
    for (int i = 1; i <= 3; ++i)
        text += "0:" + prefix + std::to_string(i) + "|Nome|||||\r\n";
    return text;
}

// The surnames the book holds, trash shown, in file order.
std::vector<std::string> Surnames(const std::string& book)
{
    std::vector<std::string> surnames;
    // The dump reads the book like any other command, so no writer may be holding it when this is
    // called.
    std::istringstream lines(Tool({ "dump", book, "--trash", "show" }).out);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line))
        surnames.push_back(nlohmann::json::parse(line)["surname"]);
    return surnames;
}

class TwoWriters : public ::testing::Test {
protected:
    // Tests that loop over cases call this again to put the book and the exchange files back, so
    // it has to overwrite what an earlier round left.
    void SetUp() override
    {
        // Group 7 is the trash: the second contact gives the emptying commands something to
        // remove.
        WriteFileBytes("Casa.pab", BookBytes({ { 0, "Uno" }, { 7, "Cestinato" } }));
        WriteFileBytes("A.txt", ThreeContacts("A"));
        WriteFileBytes("B.txt", ThreeContacts("B"));
    }
    TempBookDir dir;
};

TEST_F(TwoWriters, TwoImportsInEitherOrderBothLand)
{
    for (const auto& [first, second] : { std::pair { "A", "B" }, std::pair { "B", "A" } }) {
        SCOPED_TRACE(std::string(first) + " first");
        // Starts from a fresh book: with the contacts of the first round still in it, the imports
        // of the second would find doubles.
        SetUp();
        // One point stops the first writer while it has the book, the other stops the second once
        // it has found the book taken.
        HoldPoint hold("locked"), wait("waiting");
        ToolRun held(QUIBRO_BOOK, { "import", "Casa.pab", std::string(first) + ".txt" }, "", hold.Env());
        ASSERT_TRUE(hold.Reached());
        // Started after the first has reached its point, so it is certain which of the two has the
        // book.
        ToolRun waiting(QUIBRO_BOOK, { "import", "Casa.pab", std::string(second) + ".txt" }, "", wait.Env());
        ASSERT_TRUE(wait.Reached()) << "the second writer did not wait";
        // The first one ends before the second looks again, however slow the machine.
        hold.Release();
        EXPECT_EQ(held.Wait().out, "Fatto: 3 aggiunti, 0 doppi scartati\n");
        wait.Release();
        EXPECT_EQ(waiting.Wait().out, "Fatto: 3 aggiunti, 0 doppi scartati\n");
        const std::string f = first, s = second;
        // The second writer has to read the book after its wait. Had it kept the contents from
        // before, its write would drop the three contacts of the first.
        EXPECT_EQ(Surnames("Casa.pab"),
            (std::vector<std::string> {
                "Uno", "Cestinato", f + "1", f + "2", f + "3", s + "1", s + "2", s + "3" }));
    }
}

TEST_F(TwoWriters, ACommandKeptOutForTwoSecondsStopsAndChangesNothing)
{
    // A code other than 0 also says that the command is expected to wait for the book before it
    // gives up. The last case alone names another point than "locked".
    const struct {
        const char* what;
        std::vector<std::string> holder, other;
        int code;
        const char* err;
        const char* point = "locked";
    } cases[] = {
        { "import beside an import", { "import", "Casa.pab", "A.txt" }, { "import", "Casa.pab", "B.txt" }, 1,
            Busy },
        { "emptying beside an import", { "import", "Casa.pab", "A.txt" },
            { "dump", "Casa.pab", "--trash", "empty" }, 1, Busy },
        { "import beside a reader", { "export", "Casa.pab", "uscita.txt" }, { "import", "Casa.pab", "B.txt" },
            1, Busy },
        { "a reader beside an import", { "import", "Casa.pab", "A.txt" },
            { "export", "Casa.pab", "altro.txt" }, 1, Busy },
        { "two readers at once", { "export", "Casa.pab", "uscita.txt" }, { "dump", "Casa.pab" }, 0, "" },
        { "import beside a sync", { "sync", "Casa.pab", "schede" }, { "import", "Casa.pab", "B.txt" }, 1,
            Busy },
        { "a sync beside an import", { "import", "Casa.pab", "A.txt" }, { "sync", "Casa.pab", "altre" }, 1,
            Busy },
        // The trash emptied by a rename: the lock went with the book to its new file.
        { "import beside a reader that emptied the trash", { "dump", "Casa.pab", "--trash", "empty" },
            { "import", "Casa.pab", "B.txt" }, 1, Busy, "replaced" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HoldPoint hold(c.point);
        ToolRun held(QUIBRO_BOOK, c.holder, "", hold.Env());
        ASSERT_TRUE(hold.Reached());
        // Taken once the holder stands at its point: in the last case the book has been replaced
        // by then, and the new file is the one to stay unchanged.
        const std::string before = FileBytes("Casa.pab");
        HoldPoint wait("waiting");
        // This point is not to stop the command, just to record that it came by; the command then
        // runs out its own time while the holder keeps the book.
        wait.LetPass();
        const Outcome other = ToolRun(QUIBRO_BOOK, c.other, "", wait.Env()).Wait();
        EXPECT_EQ(other.code, c.code);
        EXPECT_EQ(other.err, c.err);
        // Two readers share the book, so the second must get in without waiting; the refused
        // commands must have tried to wait.
        EXPECT_EQ(wait.Passed(), c.code != 0) << "waited for the book";
        if (c.code != 0) {
            EXPECT_EQ(FileBytes("Casa.pab"), before);
            EXPECT_FALSE(fs::exists("altro.txt"));
            EXPECT_FALSE(fs::exists("altre")) << "no card folder";
        }
        hold.Release();
        // The holder finishes as if nobody had come by.
        EXPECT_EQ(held.Wait().code, 0);
    }
}

TEST_F(TwoWriters, AWriterKilledWhileHoldingTheBookLeavesNoLock)
{
    HoldPoint hold("locked");
    ToolRun held(QUIBRO_BOOK, { "import", "Casa.pab", "A.txt" }, "", hold.Env());
    ASSERT_TRUE(hold.Reached());
    // SIGKILL cannot be caught, so the tool gets no chance to unlock: the lock has to end with the
    // process.
    kill(held.Pid(), SIGKILL);
    // The killed process must be gone before the next writer starts, or that one could still meet
    // the lock.
    held.Wait();
    HoldPoint wait("waiting");
    wait.LetPass();
    EXPECT_EQ(ToolRun(QUIBRO_BOOK, { "import", "Casa.pab", "B.txt" }, "", wait.Env()).Wait().out,
        "Fatto: 3 aggiunti, 0 doppi scartati\n");
    EXPECT_FALSE(wait.Passed()) << "the next writer found the book locked";
    // No A contact is there: the first import was killed before it wrote the book.
    EXPECT_EQ(Surnames("Casa.pab"), (std::vector<std::string> { "Uno", "Cestinato", "B1", "B2", "B3" }));
}

TEST_F(TwoWriters, TwoCreatesOfOneNameMakeOneBook)
{
    // Both have found the name free; the one let go first makes the book.
    for (const bool unoFirst : { true, false }) {
        SCOPED_TRACE(unoFirst ? "uno first" : "due first");
        fs::remove("Nuova.pab");
        // Both stop after writing their book and before it gets the name Nuova.pab, which is where
        // the two can collide.
        HoldPoint holdUno("written"), holdDue("written");
        ToolRun uno(QUIBRO_BOOK, { "create", "Nuova", "--password-stdin" }, "uno\n", holdUno.Env());
        ToolRun due(QUIBRO_BOOK, { "create", "Nuova", "--password-stdin" }, "due\n", holdDue.Env());
        ASSERT_TRUE(holdUno.Reached());
        ASSERT_TRUE(holdDue.Reached());
        (unoFirst ? holdUno : holdDue).Release();
        const Outcome winner = (unoFirst ? uno : due).Wait();
        (unoFirst ? holdDue : holdUno).Release();
        const Outcome loser = (unoFirst ? due : uno).Wait();
        EXPECT_EQ(winner.code, 0) << winner.err;
        EXPECT_EQ(loser.code, 1);
        EXPECT_EQ(loser.err, "Rubrica esistente - scegliere un nome diverso\n");
        // The two books differ by their password, so the bytes tell that the loser has not written
        // over the winner's.
        EXPECT_EQ(FileBytes("Nuova.pab"), BookBytes(std::vector<Contact> {}, unoFirst ? "uno" : "due"));
    }
    // Four entries also mean that the loser has removed the copy it had written.
    EXPECT_EQ(Directory().size(), 4u); // Casa.pab, A.txt, B.txt, Nuova.pab
}

TEST_F(TwoWriters, AKilledCommandLeavesTheFilesAsTheyWereAndNoCopy)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* point;
    } commands[] = {
        { "emptying the trash, written", { "dump", "Casa.pab", "--trash", "empty" }, "written" },
        { "emptying the trash, named", { "dump", "Casa.pab", "--trash", "empty" }, "named" },
        { "export, written", { "export", "Casa.pab", "uscita.txt" }, "written" },
        { "export, named", { "export", "Casa.pab", "uscita.txt" }, "named" },
        { "create, written", { "create", "Nuova" }, "written" },
    };
    const struct {
        const char* name;
        int number;
    } signals[]
        = { { "SIGKILL", SIGKILL }, { "SIGTERM", SIGTERM }, { "SIGINT", SIGINT }, { "SIGHUP", SIGHUP } };
    for (const auto& c : commands)
        for (const auto& s : signals) {
            SCOPED_TRACE(std::string(c.what) + ", " + s.name);
            SetUp();
            // The export thus has an older file to replace, and a kill must leave that one with
            // its old contents.
            WriteFileBytes("uscita.txt", "prima");
            // The check at the end of the previous round made this file; it must not count among
            // the files from before.
            fs::remove("altro.txt");
            const auto before = Directory();
            HoldPoint hold(c.point);
            ToolRun run(QUIBRO_BOOK, c.args, "", hold.Env());
            ASSERT_TRUE(hold.Reached());
            kill(run.Pid(), s.number);
            // An outcome of -1 stands for a process ended by a signal, so the tool may not turn
            // the signal into an ordinary exit.
            EXPECT_EQ(run.Wait().code, -1);
            // A process that could still clean up leaves nothing; one killed outright may leave
            // a named copy, which the next write of the folder sweeps away.
            const bool namedCopy = s.number == SIGKILL && std::string(c.point) == "named";
            EXPECT_EQ(Directory().size(), before.size() + (namedCopy ? 1 : 0));
            if (!namedCopy) {
                EXPECT_TRUE(Directory() == before);
            }
            // Shows that the book is still readable and free, and as the next write in the folder
            // it also sweeps away a named copy.
            ASSERT_EQ(Tool({ "export", "Casa.pab", "altro.txt" }).code, 0);
            auto after = Directory();
            // The export's own file is taken out, so what is left must match the files from
            // before, in the named SIGKILL cases too.
            after.erase("altro.txt");
            EXPECT_TRUE(after == before);
        }
}

} // namespace
