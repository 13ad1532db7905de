// quibro-book: the books of the current directory from the command line.

#include "app/book_arguments.h"
#include "app/book_json.h"
#include "app/keyring_password.h"
#include "app/terminal_password.h"
#include "app/terminal_text.h"

#include "base/report_reasons.h"
#include "base/run_error.h"
#include "base/windows1252.h"
#include "base/wipe_text.h"
#include "book/book_duplicates.h"
#include "book/merge_contacts.h"
#include "book/new_book.h"
#include "book/open_book.h"
#include "formats/contact_import.h"
#include "formats/file_formats.h"
#include "store/book_files.h"
#include "store/book_lock.h"
#include "store/header.h"
#include "store/record_blocks.h"
#include "sync/server_sync.h"
#include "sync/sync_book.h"
#include "table/contact_table.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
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

// The book's password from a line read or typed, which is wiped once converted.
std::string PasswordFrom(std::string line)
{
    const WipeOnExit wipe(line);
    return BookPasswordFrom(line);
}

// The password given on standard input, or none; the caller wipes it after use.
std::string PasswordOnStandardInput(const BookArguments& args)
{
    return args.Has("password-stdin") ? PasswordFrom(PasswordFromStandardInput()) : std::string();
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
    std::string password = PasswordOnStandardInput(args);
    const WipeOnExit wipe(password);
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
    const LockKind kind = args.Command == "import" || args.Command == "sync" || args.Command == "merge"
            || Trash(args) == TrashView::Empty
        ? LockKind::Exclusive
        : LockKind::Shared;
    // A sync sees every contact, trashed ones too.
    const TrashView trash = args.Command == "sync" ? TrashView::Show : Trash(args);
    std::string typed = PasswordOnStandardInput(args);
    const WipeOnExit wipe(typed);
    auto lock = std::make_unique<BookLock>(file, kind);
    OpenResult result = OpenBook(state, table, file, typed, trash, stored);
    if (result == OpenResult::PasswordNeeded && !args.Has("password-stdin")) {
        lock.reset();
        std::optional<std::string> asked = PasswordFromTerminal();
        if (!asked)
            throw RunError("Password necessaria: nessun terminale per chiederla, usare --password-stdin");
        WipeText(typed);
        typed = PasswordFrom(std::move(*asked));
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
        AppendContactJson(lines, n, ReadRecord(reader, n));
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
    const FileFormat& format = FormatOfOption(args.Value("format", std::string(ExchangeOption)));
    const ExportResult result = ExportContacts(
        state, table,
        [&] {
            return ChosenExport { &format, out };
        },
        {}, [&] { return SyncedUids(state.BookFileName); });
    if (result == ExportResult::NothingToExport) {
        std::cerr << NothingToExportMessage << '\n';
        return Failed;
    }
    const std::string written = format.WrittenName(out);
    std::cout << ExportSummary(table.Count(), TerminalName(written), Digits::Plain) << '\n';
    return 0;
}

// The report's reasons, counted, follow the summary; the report lines go to standard error. With
// any, the exit code is 3.
int WithReport(const std::vector<std::string>& report)
{
    for (const ReasonCount& reason : GroupReasons(report))
        std::cout << TerminalName(ReasonCountLine(reason, Digits::Plain)) << '\n';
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
    const std::optional<ContactFormat> given = format.empty() ? std::nullopt : FormatOfOption(format).Reads;
    const ImportResult result = ImportContacts(
        state, table, [&] { return in; }, given);
    if (result.Result == ImportResult::NoBookOpen) {
        std::cerr << NoBookOpenMessage << '\n';
        return Failed;
    }
    std::cout << ImportSummary(result, Digits::Plain) << '\n';
    return WithReport(result.Report);
}

// The server's password: the first line of --server-password-file, else the one the window kept
// in the desktop's keyring for the account, else asked on the terminal.
std::string ServerPassword(const BookArguments& args, const ServerAccount& account)
{
    if (args.Has("server-password-file"))
        return PasswordFromFile(args.Value("server-password-file", ""));
    if (std::optional<std::string> kept = ServerPasswordFromKeyring(account)) {
        const WipeOnExit wipe(*kept);
        return std::string(*kept);
    }
    std::optional<std::string> asked = PasswordFromTerminal("Password del server: ");
    if (!asked)
        throw RunError(
            "Password del server necessaria: nessun terminale per chiederla, usare --server-password-file");
    const WipeOnExit wipe(*asked);
    return std::string(*asked);
}

SyncResult SyncWithServer(
    BookState& state, ContactTable& table, std::vector<BookRecord> stored, const BookArguments& args)
{
    ServerAccount account { args.Operands[1], args.Value("user", ""), args.Value("cafile", "") };
    if (!account.CaFile.empty())
        account.CaFile = std::filesystem::absolute(account.CaFile).string(); // kept for later runs
    std::string password;
    const WipeOnExit wipe(password);
    if (!account.User.empty()) {
        KeepOutOfCoreDumps();
        password = ServerPassword(args, account);
    }
    return SyncOpenBookWithServer(state, table, std::move(stored), account, password);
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
    std::cout << SyncSummary(result.Counts, Digits::Plain) << '\n';
    return WithReport(result.Report);
}

// One JSON line a group: {"records":[...],"why":[...]}.
int Duplicates(BookState& state, ContactTable& table, const BookArguments&)
{
    std::string lines;
    for (const DuplicateGroup& group : FindBookDuplicates(state, table)) {
        char separator = '[';
        lines += "{\"records\":";
        for (const std::uint16_t n : group.Records) {
            lines += separator;
            lines += std::to_string(n);
            separator = ',';
        }
        lines += "],\"why\":";
        separator = '[';
        for (const std::string_view why : ReasonNames(group.Reasons)) {
            lines += separator;
            lines += '"';
            lines += why;
            lines += '"';
            separator = ',';
        }
        lines += "]}\n";
    }
    std::cout << lines;
    return 0;
}

// A record number as the merge is given it; anything else is a wrong call.
std::uint16_t RecordNumber(const std::string& operand)
{
    std::size_t end = 0;
    unsigned long n = 0;
    try {
        n = std::stoul(operand, &end);
    } catch (const std::logic_error&) {
        end = 0;
    }
    if (end == 0 || end != operand.size() || n == 0 || n >= MaxRecords || !std::isdigit(operand[0]))
        throw UsageFault { "numero di record non valido: " + operand };
    return static_cast<std::uint16_t>(n);
}

// Opens the book itself once the record numbers are known to be numbers.
int Merge(BookState& state, ContactTable& table, const BookArguments& args)
{
    std::vector<std::uint16_t> numbers;
    for (std::size_t i = 1; i < args.Operands.size(); ++i)
        numbers.push_back(RecordNumber(args.Operands[i]));
    const std::unique_ptr<BookLock> lock = Open(state, table, args);
    std::vector<ContactRow*> rows;
    for (const std::uint16_t n : numbers) {
        ContactRow* row = table.RowOfRecord(n);
        if (!row) {
            std::cerr << "Unione non fatta: il record " << n << " non è un contatto fuori dal cestino\n";
            return Failed;
        }
        rows.push_back(row);
    }
    ContactRow& keep = *rows.front();
    rows.erase(rows.begin());
    const int merged = MergeContacts(state, table, keep, std::move(rows), TrashView::Hide);
    // Read back under the lock still held: the contact as the merge wrote it.
    const BookRecord written = ReadRecord(BookFile(state.BookFileName), keep.RecordNo);
    std::cout << "Uniti: " << merged << (merged == 1 ? " contatto" : " contatti") << " in \""
              << TerminalName(ContactName(written)) << "\"\n";
    return 0;
}

// What each command of the parser's table does; the first operand of those on a book is the book,
// opened before the command runs (the sync and the merge open it themselves).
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
    { "duplicates", true, Duplicates },
    { "merge", false, Merge },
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
    // The book's own password, kept for the header's writes, goes with the command.
    const WipeOnExit wipe(state.BookPassword);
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
