/*
 * Checks how the words of a command line become a command, its operands and its options, and what
 * is said when they do not fit. Parse builds an argv like the one main gets and hands it to
 * ParseBookArguments, which returns a BookArguments or throws UsageFault with the problem as text.
 * The cases cover accepted calls, help and version, and refused calls; the last test holds the
 * usage text word for word.
 */
#include "app/book_arguments.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Options = std::map<std::string, std::string>;

// Takes the words by value because argv points into their buffers, which have to be writable and
// alive during the call. They end with this function, so the result must not refer to them.
BookArguments Parse(std::vector<std::string> words)
{
    // The program's name goes in before any pointer is taken: inserting at the front moves the
    // strings, and pointers taken earlier could be left dangling.
    words.insert(words.begin(), "quibro-book");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    // As in main, argv ends with a null pointer that is not counted, so the count passed below is
    // that of the words alone.
    argv.push_back(nullptr);
    return ParseBookArguments(static_cast<int>(words.size()), argv.data());
}

// Options are stored by name without the dashes, and one that takes no value is stored with an
// empty text. A value may follow as the next word or after "=", so "--trash show" and
// "--trash=show" mean the same. The "--" itself is dropped, and every word after it is an operand,
// even "--trash".
TEST(BookArguments, OptionsGoAnywhereAndDoubleDashEndsThem)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string command;
        std::vector<std::string> operands;
        Options options;
    } cases[] = {
        { "no options", { "list" }, "list", {}, {} },
        { "options after the operands", { "dump", "Casa.pab", "--password-stdin", "--trash", "show" }, "dump",
            { "Casa.pab" }, { { "password-stdin", "" }, { "trash", "show" } } },
        { "options before the command", { "--trash=empty", "--password-stdin", "dump", "Casa.pab" }, "dump",
            { "Casa.pab" }, { { "password-stdin", "" }, { "trash", "empty" } } },
        { "options between the operands", { "export", "Casa.pab", "--trash=hide", "uscita.txt" }, "export",
            { "Casa.pab", "uscita.txt" }, { { "trash", "hide" } } },
        { "the last of a repeated option counts", { "dump", "--trash", "show", "Casa.pab", "--trash=hide" },
            "dump", { "Casa.pab" }, { { "trash", "hide" } } },
        { "a book named like an option after --", { "dump", "--", "-casa.pab" }, "dump", { "-casa.pab" },
            {} },
        { "an option's name after -- is an operand",
            { "export", "--trash", "show", "Casa.pab", "--", "--trash" }, "export", { "Casa.pab", "--trash" },
            { { "trash", "show" } } },
        { "a lone dash is an operand", { "import", "Casa.pab", "-" }, "import", { "Casa.pab", "-" }, {} },
        { "a name of a command after -- is an operand", { "create", "--", "list" }, "create", { "list" },
            {} },
        { "a last operand taken any number of times",
            { "merge", "Casa.pab", "3", "5", "--password-stdin", "8" }, "merge",
            { "Casa.pab", "3", "5", "8" }, { { "password-stdin", "" } } },
        { "a last operand left out: the command refuses a single record", { "merge", "Casa.pab", "3" },
            "merge", { "Casa.pab", "3" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BookArguments args = Parse(c.args);
        EXPECT_FALSE(args.Help);
        EXPECT_FALSE(args.Version);
        EXPECT_EQ(args.Command, c.command);
        EXPECT_EQ(args.Operands, c.operands);
        EXPECT_EQ(args.Options, c.options);
    }
}

// Asking for help comes before the checks on the call: "boh" is no command and has two operands
// too many, yet with --help nothing is thrown.
TEST(BookArguments, HelpAndVersionNeedNoCommand)
{
    const struct {
        std::vector<std::string> args;
        bool help, version;
    } cases[] = {
        { { "--help" }, true, false },
        { { "-h" }, true, false },
        { { "dump", "--help" }, true, false },
        { { "boh", "--help", "uno", "due" }, true, false },
        { { "--version" }, false, true },
        { { "-V" }, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const BookArguments args = Parse(c.args);
        EXPECT_EQ(args.Help, c.help);
        EXPECT_EQ(args.Version, c.version);
    }
}

// An option that needs a value takes the next word even if it looks like an option, so "--trash
// --password-stdin" is a wrong value, while a --trash at the very end lacks one. Long names must
// be complete: --tr is not taken for --trash. "-casa.pab" is read as short options, and the first
// of them, -c, is unknown.
TEST(BookArguments, WrongCallsSayWhatIsWrong)
{
    const struct {
        std::vector<std::string> args;
        // The exact text, including the quotes that some messages put around the option.
        std::string problem;
    } cases[] = {
        { {}, "manca il comando" },
        { { "--trash=show" }, "manca il comando" },
        { { "boh" }, "comando sconosciuto: boh" },
        { { "list", "extra" }, "numero di argomenti errato per list" },
        { { "dump" }, "numero di argomenti errato per dump" },
        { { "export", "Casa.pab" }, "numero di argomenti errato per export" },
        { { "merge", "Casa.pab" }, "numero di argomenti errato per merge" },
        { { "list", "--trash", "show" }, "list non accetta --trash" },
        { { "list", "--password-stdin" }, "list non accetta --password-stdin" },
        { { "create", "Casa", "--trash=show" }, "create non accetta --trash" },
        { { "export", "Casa.pab", "uscita.txt", "--trash", "empty" },
            "valore non valido per --trash: empty" },
        { { "dump", "Casa.pab", "--trash=" }, "valore non valido per --trash: " },
        { { "dump", "Casa.pab", "--trash", "--password-stdin" },
            "valore non valido per --trash: --password-stdin" },
        { { "dump", "Casa.pab", "--trash" }, "manca il valore di '--trash'" },
        { { "create", "Casa", "--password", "segreto" }, "opzione sconosciuta: '--password'" },
        { { "dump", "Casa.pab", "--tr", "show" }, "opzione sconosciuta: '--tr'" },
        { { "dump", "Casa.pab", "--tr=show" }, "opzione sconosciuta: '--tr=show'" },
        { { "dump", "Casa.pab", "--help=yes" }, "opzione sconosciuta: '--help=yes'" },
        { { "dump", "-casa.pab" }, "opzione sconosciuta: '-c'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            Parse(c.args);
            // Reached when nothing was thrown. It records the failure and goes on, so the
            // remaining cases are still run.
            ADD_FAILURE() << "accepted";
        } catch (const UsageFault& fault) {
            EXPECT_EQ(fault.Problem, c.problem);
        }
    }
}

TEST(BookArguments, UsageHasALinePerCommand)
{
    // The whole text is compared, so a new command, option or exit code has to be added here too.
    // Neighbouring literals are joined into one: the usage breaks its lines at each \n, not where
    // the source does, and "[--trash " followed by "show|hide]" is a single line.
    EXPECT_EQ(BookUsage(),
        "Uso: quibro-book list\n"
        "     quibro-book create NOME [--password-stdin]\n"
        "     quibro-book dump FILE [--password-stdin] [--trash show|hide|empty]\n"
        "     quibro-book export FILE OUT [--format exchange|vcard|vcard3] [--password-stdin] [--trash "
        "show|hide]\n"
        "     quibro-book import FILE IN [--format exchange|vcard|csv] [--password-stdin] [--trash "
        "show|hide]\n"
        "     quibro-book sync FILE CARTELLA|URL [--password-stdin] [--user NOME] [--server-password-file "
        "FILE] "
        "[--cafile FILE]\n"
        "     quibro-book duplicates FILE [--password-stdin] [--trash show|hide]\n"
        "     quibro-book merge FILE KEEP OTHER... [--password-stdin]\n"
        "     quibro-book --help | --version\n"
        "Uscita: 0 fatto; 1 errore; 2 chiamata errata; 3 import o sync finiti con righe di avviso (su "
        "stderr)\n");
}

} // namespace
