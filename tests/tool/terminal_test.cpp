// What the tool does with a terminal and with texts from outside: the echo comes back when a
// signal ends the password prompt, crafted names and contacts reach the screen escaped, and
// names and passwords the book cannot hold are refused.

#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <termios.h>

namespace fs = std::filesystem;

namespace {

// Blocks until the tool has ended, so a test can look at the files right after the call; the
// outcome carries exit code, output and error text.
Outcome Tool(const std::vector<std::string>& args, const std::string& input = "")
{
    return ToolRun(QUIBRO_BOOK, args, input).Wait();
}

// Asks through the master side, which answers with the settings of the shared terminal, so a
// change the tool makes on its own side shows here. When tcgetattr fails the answer is false, the
// same as for an echo that is off.
bool EchoOn(int master)
{
    termios t {};
    return tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

// Waits for done; the minute is only a guard against a hang.
template <typename Done> bool Within(Done done)
{
    // The steady clock keeps the deadline right when the system time is set meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class Terminal : public ::testing::Test {
protected:
    TempBookDir dir;
};

TEST_F(Terminal, ASignalAtThePasswordPromptGivesTheEchoBack)
{
    // The book has a password, so dump has to stop at the prompt.
    WriteFileBytes("Segreta.pab", BookBytes({ { 0, "Rossi" } }, "segreto"));
    const struct {
        const char* what;
        int signal; // 0: Ctrl+C typed on the terminal
    } cases[] = { { "Ctrl+C", 0 }, { "SIGINT", SIGINT }, { "SIGTERM", SIGTERM }, { "SIGHUP", SIGHUP } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int master = -1;
        // The child gets the new terminal as its controlling terminal. Without that, a Ctrl+C
        // typed on the master would not reach the tool as a signal.
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            // execl returns just on failure; _exit then ends the forked child at once, before it
            // could run on as a second copy of the test program.
            execl(QUIBRO_BOOK, QUIBRO_BOOK, "dump", "Segreta.pab", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // The prompt is up once the echo is off.
        EXPECT_TRUE(Within([&] { return !EchoOn(master); }));
        // Byte 0x03 is turned into SIGINT by the terminal itself, so this case also needs the
        // prompt to leave the signal keys working while the echo is off.
        if (c.signal == 0) {
            ASSERT_EQ(write(master, "\x03", 1), 1);
        } else {
            kill(pid, c.signal);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // The tool has to die of the signal after giving the echo back: an ordinary exit code
        // would hide the interruption from the shell that started it.
        EXPECT_TRUE(WIFSIGNALED(status));
        // Read before the master is closed, since the terminal's settings are asked through it.
        EXPECT_TRUE(EchoOn(master));
        close(master);
    }
}

TEST_F(Terminal, ListShowsCraftedNamesEscapedOnePerLine)
{
    // A hex escape in a C++ literal takes in as many hex digits as follow, so the bytes C2 9B and
    // the text 31m stand in separate literals.
    const struct {
        std::string file, shown;
    } cases[] = {
        { "Casa.pab", "Casa.pab" },
        { "Citt\xc3\xa0.pab", "Citt\xc3\xa0.pab" },
        { "schermo\x1b[2J.pab", "schermo\\x1b[2J.pab" },
        { "riga\nnuova.pab", "riga\\x0anuova.pab" },
        { "ritorno\r.pab", "ritorno\\x0d.pab" },
        { "canc\x7f.pab", "canc\\x7f.pab" },
        { "c1\xc2\x9b"
          "31m.pab",
            "c1\\xc2\\x9b31m.pab" },
        { "crudo\x9b.pab", "crudo\\x9b.pab" },
        { "barra\\x41.pab", "barra\\\\x41.pab" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The listing shows what the directory holds, so the file of the previous case has to go
        // for the output to be a single line.
        for (const auto& e : fs::directory_iterator("."))
            fs::remove(e.path());
        WriteFileBytes(c.file, "");
        // Comparing the whole output also proves that a name with a newline in it still takes one
        // line.
        EXPECT_EQ(Tool({ "list" }).out, c.shown + "\n");
    }
}

TEST_F(Terminal, DumpEscapesDelAndTheC1Controls)
{
    // 0x81 is left undefined by Windows-1252 and reads as the C1 control U+0081.
    WriteFileBytes("Casa.pab", BookBytes({ { 0, "Canc\x7f", "C1\x81", "\x1b[2J" } }));
    const Outcome o = Tool({ "dump", "Casa.pab" });
    ASSERT_EQ(o.code, 0) << o.err;
    for (const char raw : { '\x7f', '\x1b' })
        EXPECT_EQ(o.out.find(raw), std::string::npos);
    // C2 81 is U+0081 in UTF-8, the form in which this control would reach a terminal.
    EXPECT_EQ(o.out.find("\xc2\x81"), std::string::npos);
    // The first line is the header; the contact's JSON object starts after it.
    const std::string contact = o.out.substr(o.out.find('\n') + 1);
    EXPECT_NE(contact.find("Canc\\u007f"), std::string::npos);
    EXPECT_NE(contact.find("C1\\u0081"), std::string::npos);
    // Parsing takes the escapes back, so nothing of the contact is lost: the book's byte 81
    // returns as C2 81.
    const auto json = nlohmann::json::parse(contact);
    EXPECT_EQ(json["surname"], "Canc\x7f");
    EXPECT_EQ(json["name"], "C1\xc2\x81");
    EXPECT_EQ(json["phone"], "\x1b[2J");
}

TEST_F(Terminal, NamesAndPasswordsTheBookCannotHoldAreRefused)
{
    // Six question marks: if letters outside Windows-1252 were replaced by ?, six Cyrillic ones
    // would turn into just this password and open the book.
    WriteFileBytes("Chiusa.pab", BookBytes({ { 0, "Rossi" } }, "??????"));
    // The limit counts characters: five accented letters of two bytes and ten ASCII ones make 15
    // characters in 20 bytes and pass, one letter more is refused.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string err, file; // file: the book made, if any
    } cases[] = {
        { "a name with an accent, written as UTF-8", { "create", "Citt\xc3\xa0" }, "", 0, "",
            "Citt\xc3\xa0.pab" },
        { "fifteen characters, more bytes",
            { "create",
                "\xc3\xa0\xc3\xa8\xc3\xac\xc3\xb2\xc3\xb9"
                "abcdefghij" },
            "", 0, "",
            "\xc3\xa0\xc3\xa8\xc3\xac\xc3\xb2\xc3\xb9"
            "abcdefghij.pab" },
        { "sixteen characters",
            { "create",
                "\xc3\xa0\xc3\xa8\xc3\xac\xc3\xb2\xc3\xb9"
                "abcdefghijk" },
            "", 1, "Nome rubrica non valido !!\n", "" },
        { "a Cyrillic name", { "create", "\xd0\xb4\xd0\xbe\xd0\xbc" }, "", 1,
            "Nome rubrica con caratteri non ammessi: \xd0\xb4\xd0\xbe\xd0\xbc\n", "" },
        { "a name with a character outside", { "create", "Casa\xe2\x82\xac\xe2\x84\x96" }, "", 1,
            "Nome rubrica con caratteri non ammessi: \xe2\x84\x96\n", "" },
        { "a Cyrillic password", { "create", "Nuova", "--password-stdin" },
            "\xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c\n", 1,
            "Password con caratteri non ammessi: \xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c\n", "" },
        { "a password that would collapse to the stored one", { "dump", "Chiusa.pab", "--password-stdin" },
            "\xd0\xb4\xd0\xb4\xd0\xb4\xd0\xb4\xd0\xb4\xd0\xb4\n", 1,
            "Password con caratteri non ammessi: \xd0\xb4\n", "" },
        { "a password of Windows-1252 letters", { "create", "Euro", "--password-stdin" },
            "\xe2\x82\xac"
            "citt\xc3\xa0\n",
            0, "", "Euro.pab" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t entries = std::distance(fs::directory_iterator("."), fs::directory_iterator());
        const Outcome o = Tool(c.args, c.input);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.err, c.err);
        const std::size_t now = std::distance(fs::directory_iterator("."), fs::directory_iterator());
        // A refused command must not leave a half-made file either, so the number of entries
        // stays; a book made adds one.
        EXPECT_EQ(now, entries + (c.file.empty() ? 0 : 1));
        if (!c.file.empty()) {
            EXPECT_TRUE(fs::exists(c.file));
        }
    }
    // The password is stored in Windows-1252, the euro sign as 80 and the accented a as E0,
    // without the newline that ended it on the input.
    EXPECT_EQ(FileBytes("Euro.pab"),
        BookBytes(std::vector<Contact> {},
            "\x80"
            "citt\xe0"));
    // The tool lists the UTF-8 name as it is.
    EXPECT_NE(Tool({ "list" }).out.find("Citt\xc3\xa0.pab\n"), std::string::npos);
}

} // namespace
