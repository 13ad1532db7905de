// quibro-book: the books of the current directory from the command line.

#include "app/book_arguments.h"
#include "app/book_json.h"
#include "app/terminal_password.h"
#include "app/terminal_text.h"

#include "base/run_error.h"
#include "base/windows1252.h"
#include "book/new_book.h"
#include "book/open_book.h"
#include "exchange/exchange.h"
#include "store/book_files.h"
#include "store/book_lock.h"
#include "store/header.h"
#include "store/record_blocks.h"
#include "sync/server_sync.h"
#include "sync/sync_book.h"
#include "table/contact_table.h"
#include "vcard/contact_import.h"
#include "vcard/vcard_export.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace {

constexpr int Failed = 1;
constexpr int UsageError = 2;
// A run that finished with report lines: something skipped, cut or replaced, or a conflict.
constexpr int Reported = 3;
// The chooser's name box takes 15 characters; with ".pab" the name fits BookFileName's 19.
constexpr std::size_t BookNameLimit = 15;

// The trash as --trash names it; the parser has checked the value against the command.
TrashView Trash(const BookArguments& args)
{
    const std::string value = args.Value("trash", "hide");
    return value == "show" ? TrashView::Show : value == "empty" ? TrashView::Empty : TrashView::Hide;
}

int List(BookState&, ContactTable&, const BookArguments&)
{
    for (const std::string& name : ListBooks())
        std::cout << TerminalName(name) << '\n';
    return 0;
}

// The chooser's create; its name box takes at most 15 characters.
int Create(BookState& state, ContactTable& table, const BookArguments& args)
{
    const std::string& typed = args.Operands[0];
    const NewBookName name = CheckNewBookName(typed);
    if (CharacterCount(typed) > BookNameLimit || name.Problem == NewBookProblem::InvalidName) {
        std::cerr << "Nome rubrica non valido !!\n";
        return Failed;
    }
    if (name.Problem != NewBookProblem::None) {
        std::cerr << (name.Problem == NewBookProblem::Exists ? ExistsMessage
                                                             : OutsideNameMessage + name.Outside)
                  << '\n';
        return Failed;
    }
    const std::string password
        = args.Has("password-stdin") ? BookPasswordFrom(PasswordFromStandardInput()) : std::string();
    CreateBook(state, table, name.FileName, password);
    return 0;
}

// Opens the book as the chooser does; a protected book without --password-stdin asks on the
// terminal when there is one. The book stays locked from the opening to the end of the command,
// so that no other program writes it in between; nobody waits on the question, though.
std::unique_ptr<BookLock> Open(BookState& state, ContactTable& table, const BookArguments& args,
    std::vector<BookRecord>* stored = nullptr)
{
    const std::string& file = args.Operands[0];
    const LockKind kind
        = args.Command == "import" || args.Command == "sync" || Trash(args) == TrashView::Empty
        ? LockKind::Exclusive
        : LockKind::Shared;
    // A sync sees every contact, trashed ones too.
    const TrashView trash = args.Command == "sync" ? TrashView::Show : Trash(args);
    std::string typed
        = args.Has("password-stdin") ? BookPasswordFrom(PasswordFromStandardInput()) : std::string();
    auto lock = std::make_unique<BookLock>(file, kind);
    OpenResult result = OpenBook(state, table, file, typed, trash, stored);
    if (result == OpenResult::PasswordNeeded && !args.Has("password-stdin")) {
        lock.reset();
        const auto asked = PasswordFromTerminal();
        if (!asked)
            throw RunError("Password necessaria: nessun terminale per chiederla, usare --password-stdin");
        typed = BookPasswordFrom(*asked);
        lock = std::make_unique<BookLock>(file, kind);
        result = OpenBook(state, table, file, typed, trash, stored);
    }
    if (result != OpenResult::Opened)
        throw RunError("Password errata");
    return lock;
}

int Dump(BookState& state, ContactTable& table, const BookArguments&)
{
    std::string lines;
    AppendHeaderJson(lines, state);
    BookFile book(state.BookFileName);
    RecordReader reader(book);
    // Out in pieces of about 64 KiB, whole lines only.
    constexpr std::size_t Piece = 1 << 16;
    for (int i = 0; i < table.Count(); ++i) {
        const std::uint16_t n = table.Row(i).RecordNo;
        ReadRecord(state, reader, n);
        AppendContactJson(lines, n, state.RecordBuffer);
        if (lines.size() >= Piece) {
            std::cout.write(lines.data(), static_cast<std::streamsize>(lines.size()));
            lines.clear();
        }
    }
    std::cout.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    book.Close();
    return 0;
}

int Export(BookState& state, ContactTable& table, const BookArguments& args)
{
    const std::string& out = args.Operands[1];
    const std::string format = args.Value("format", "exchange");
    const VCardVersion version = format == "vcard3" ? VCardVersion::V3 : VCardVersion::V4;
    const ExportResult result = format == "exchange" ? ExportBook(state, table, [&] { return out; })
                                                     : ExportVCards(
                                                         state, table,
                                                         [&] {
                                                             return CardFile { out, version };
                                                         },
                                                         {}, [&] { return SyncedUids(state.BookFileName); });
    if (result == ExportResult::NothingToExport) {
        std::cerr << "Nessun dato da esportare !!\n";
        return Failed;
    }
    std::cout << "Fatto\n";
    return 0;
}

// The report lines go to standard error after the summary; with any, the exit code is 3.
int WithReport(const std::vector<std::string>& report)
{
    std::cout.flush();
    // A line may hold the name of a file in a folder of cards, which any program may have named.
    for (const std::string& line : report)
        std::cerr << TerminalName(line) << '\n';
    return report.empty() ? 0 : Reported;
}

int Import(BookState& state, ContactTable& table, const BookArguments& args)
{
    const std::string& in = args.Operands[1];
    const std::string format = args.Value("format", "");
    std::optional<ContactFormat> given;
    if (!format.empty())
        given = format == "vcard" ? ContactFormat::VCard
            : format == "csv"     ? ContactFormat::Csv
                                  : ContactFormat::Exchange;
    const ContactImport result = ImportContacts(
        state, table, [&] { return in; }, given);
    if (result.Result == ImportResult::NoBookOpen) {
        std::cerr << "Nessuna rubrica attiva. Aprire o creare rubrica\n";
        return Failed;
    }
    std::cout << "Fatto: " << result.Added << " aggiunti, " << result.Dropped << " doppi scartati\n";
    return WithReport(result.Report);
}

// The server's password: the first line of --server-password-file, else asked on the terminal.
void AskServerPassword(
    const BookArguments& args, [[maybe_unused]] const ServerAccount& account, WipedText& password)
{
    if (args.Has("server-password-file")) {
        password = PasswordFromFile(args.Value("server-password-file", ""));
        return;
    }
    // The desktop's keyring, where the window keeps the password of account.Url and account.User,
    // is asked here before the terminal.
    auto asked = PasswordFromTerminal("Password del server: ");
    if (!asked)
        throw RunError(
            "Password del server necessaria: nessun terminale per chiederla, usare --server-password-file");
    password = std::move(*asked);
    std::fill(asked->begin(), asked->end(), '\0');
}

SyncResult SyncWithServer(
    BookState& state, ContactTable& table, std::vector<BookRecord> stored, const BookArguments& args)
{
    ServerAccount account { args.Operands[1], args.Value("user", ""), args.Value("cafile", "") };
    if (!account.CaFile.empty())
        account.CaFile = std::filesystem::absolute(account.CaFile).string(); // kept for later runs
    WipedText password;
    if (!account.User.empty()) {
        // No core dump of this process holds the password.
        ::prctl(PR_SET_DUMPABLE, 0);
        AskServerPassword(args, account, password);
    }
    return SyncOpenBookWithServer(state, table, std::move(stored), account, password.Text());
}

// Opens the book itself, so that the sync takes the records the opening read.
int Sync(BookState& state, ContactTable& table, const BookArguments& args)
{
    const bool server = IsServerUrl(args.Operands[1]);
    for (const char* option : { "user", "server-password-file", "cafile" }) {
        if (!server && args.Has(option))
            throw UsageFault { std::string("--") + option + " vale solo con un server (http:// o https://)" };
    }
    std::vector<BookRecord> stored;
    const std::unique_ptr<BookLock> lock = Open(state, table, args, &stored);
    const SyncResult result = server ? SyncWithServer(state, table, std::move(stored), args)
                                     : SyncOpenBook(state, table, std::move(stored), args.Operands[1]);
    std::cout << SyncSummary(result.Counts) << '\n';
    return WithReport(result.Report);
}

// What each command of the parser's table does; the first operand of those on a book is the book,
// opened before the command runs (the sync opens it itself).
struct Action {
    const char* Command;
    bool OnBook;
    int (*Run)(BookState&, ContactTable&, const BookArguments&);
};

constexpr Action Actions[] = {
    { "list", false, List },
    { "create", false, Create },
    { "dump", true, Dump },
    { "export", true, Export },
    { "import", true, Import },
    { "sync", false, Sync },
};

int Run(const BookArguments& args)
{
    if (args.Help) {
        std::cout << BookUsage();
        return 0;
    }
    if (args.Version) {
        std::cout << "quibro-book " QUIBRO_VERSION "\n";
        return 0;
    }
    BookState state;
    ContactTable table;
    for (const Action& action : Actions) {
        if (args.Command != action.Command)
            continue;
        std::unique_ptr<BookLock> lock;
        if (action.OnBook)
            lock = Open(state, table, args);
        return action.Run(state, table, args);
    }
    throw std::logic_error("no action for " + args.Command);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int code = Run(ParseBookArguments(argc, argv));
        std::cout.flush();
        if (!std::cout) {
            std::cerr << IoErrorMessage(errno) << '\n';
            return Failed;
        }
        return code;
    } catch (const UsageFault& fault) {
        std::cerr << "quibro-book: " << fault.Problem << '\n' << BookUsage();
        return UsageError;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return Failed;
    }
}
