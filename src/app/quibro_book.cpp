// quibro-book: the books of the current directory from the command line.

#include "book_json.h"
#include "terminal_password.h"

#include "exchange/exchange.h"
#include "store/book_files.h"
#include "store/header.h"
#include "store/new_book.h"
#include "store/open_book.h"
#include "store/run_error.h"
#include "store/windows1252.h"
#include "sync/sync_book.h"
#include "table/contact_table.h"

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Failed = 1;
constexpr int UsageError = 2;
constexpr int Reported = 3;  // finished, with report lines on standard error
// The chooser's name box takes 15 characters; with ".pab" the name fits BookFileName's 19.
constexpr std::size_t BookNameLimit = 15;

constexpr const char* Usage =
    "Uso: quibro-book list\n"
    "     quibro-book create NOME [--password-stdin]\n"
    "     quibro-book dump FILE [--password-stdin] [--trash show|hide|empty]\n"
    "     quibro-book export FILE OUT [--password-stdin] [--trash show|hide]\n"
    "     quibro-book import FILE IN [--password-stdin] [--trash show|hide]\n"
    "     quibro-book sync FILE CARTELLA [--password-stdin]\n";

struct UsageFault {};

struct Arguments {
    std::string Command;
    std::vector<std::string> Positional;
    bool PasswordStdin = false;
    TrashView Trash = TrashView::Hide;
};

struct CommandShape {
    const char* Name;
    std::size_t Positional;
    bool TakesPassword;
    bool TakesTrash;
    bool TrashMayEmpty;
};

constexpr CommandShape Shapes[] = {
    {"list", 0, false, false, false},
    {"create", 1, true, false, false},
    {"dump", 1, true, true, true},
    {"export", 2, true, true, false},
    {"import", 2, true, true, false},
    {"sync", 2, true, false, false},
};

TrashView ParseTrash(const std::string& text, bool mayEmpty)
{
    if (text == "show")
        return TrashView::Show;
    if (text == "hide")
        return TrashView::Hide;
    if (text == "empty" && mayEmpty)
        return TrashView::Empty;
    throw UsageFault {};
}

Arguments Parse(int argc, char** argv)
{
    if (argc < 2)
        throw UsageFault {};
    Arguments args;
    args.Command = argv[1];
    const CommandShape* shape = nullptr;
    for (const CommandShape& s : Shapes) {
        if (args.Command == s.Name)
            shape = &s;
    }
    if (!shape)
        throw UsageFault {};
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--password-stdin" && shape->TakesPassword)
            args.PasswordStdin = true;
        else if (arg == "--trash" && shape->TakesTrash && i + 1 < argc)
            args.Trash = ParseTrash(argv[++i], shape->TrashMayEmpty);
        else if (arg.starts_with("-"))
            throw UsageFault {};
        else
            args.Positional.push_back(arg);
    }
    if (args.Positional.size() != shape->Positional)
        throw UsageFault {};
    return args;
}

// As typed into the password boxes: Windows-1252, at most 10 characters.
std::string BoxPassword(const std::string& utf8)
{
    return Windows1252FromUtf8(utf8).substr(0, PasswordLength);
}

// The chooser's create; its name box takes at most 15 characters.
int Create(const Arguments& args)
{
    const std::string& typed = args.Positional[0];
    const NewBookName name = CheckNewBookName(typed);
    if (typed.size() > BookNameLimit || name.Problem == NewBookProblem::InvalidName) {
        std::cerr << "Nome rubrica non valido !!\n";
        return Failed;
    }
    if (name.Problem == NewBookProblem::Exists) {
        std::cerr << "Rubrica esistente - scegliere un nome diverso\n";
        return Failed;
    }
    const std::string password = args.PasswordStdin ? BoxPassword(PasswordFromStandardInput()) : std::string();
    BookState state;
    ContactTable table;
    CreateBook(state, table, name.FileName, password);
    return 0;
}

// Opens the book as the chooser does; a protected book without --password-stdin asks on the
// terminal when there is one.
void Open(BookState& state, ContactTable& table, const Arguments& args)
{
    const std::string& file = args.Positional[0];
    std::string typed = args.PasswordStdin ? BoxPassword(PasswordFromStandardInput()) : std::string();
    OpenResult result = OpenBook(state, table, file, typed, args.Trash);
    if (result == OpenResult::PasswordNeeded && !args.PasswordStdin) {
        if (const auto asked = PasswordFromTerminal())
            result = OpenBook(state, table, file, BoxPassword(*asked), args.Trash);
    }
    if (result != OpenResult::Opened)
        throw RunError("Password errata");
}

int Dump(BookState& state, ContactTable& table)
{
    std::cout << HeaderJson(state).dump() << '\n';
    BookFile book(state.BookFileName);
    for (int i = 0; i < table.Count(); ++i) {
        const std::uint16_t n = table.Row(i).RecordNo;
        ReadRecord(state, book, n);
        std::cout << ContactJson(n, state.RecordBuffer).dump() << '\n';
    }
    book.Close();
    return 0;
}

int Export(BookState& state, const ContactTable& table, const std::string& out)
{
    if (ExportBook(state, table, [&] { return out; }) == ExportResult::NothingToExport) {
        std::cerr << "Nessun dato da esportare !!\n";
        return Failed;
    }
    std::cout << "Fatto\n";
    return 0;
}

int Import(BookState& state, ContactTable& table, const std::string& in)
{
    const ImportResult result = ImportFile(state, table, [&] { return in; });
    if (result.Result == ImportResult::NoBookOpen) {
        std::cerr << "Nessuna rubrica attiva. Aprire o creare rubrica\n";
        return Failed;
    }
    std::cout << "Fatto: " << result.Added << " aggiunti, " << result.Dropped << " doppi scartati\n";
    return 0;
}

// The book's password comes from opening it as the other commands do; the sync opens it again
// under its write lock.
int Sync(const BookState& state, const std::string& folder)
{
    const SyncResult result = SyncBook(state.BookFileName, state.BookPassword, folder);
    std::cout << SyncSummary(result.Counts) << '\n';
    for (const std::string& line : result.Report)
        std::cerr << line << '\n';
    return result.Report.empty() ? 0 : Reported;
}

int Run(const Arguments& args)
{
    if (args.Command == "list") {
        for (const std::string& name : ListBooks())
            std::cout << name << '\n';
        return 0;
    }
    if (args.Command == "create")
        return Create(args);

    BookState state;
    ContactTable table;
    Open(state, table, args);
    if (args.Command == "dump")
        return Dump(state, table);
    if (args.Command == "export")
        return Export(state, table, args.Positional[1]);
    if (args.Command == "sync")
        return Sync(state, args.Positional[1]);
    return Import(state, table, args.Positional[1]);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int code = Run(Parse(argc, argv));
        std::cout.flush();
        if (!std::cout) {
            std::cerr << IoErrorMessage(errno) << '\n';
            return Failed;
        }
        return code;
    } catch (const UsageFault&) {
        std::cerr << Usage;
        return UsageError;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return Failed;
    }
}
