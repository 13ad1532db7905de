// Each system call that the commands make on their files fails in turn, for every command, as
// on a failing disk: the kernel fails the call with EIO in the child process that runs the
// command, through a seccomp filter. A command either does without the call or stops with the
// run time's message; when it stops, every file is as it was, no temporary file and no
// descriptor is left, and every row of the table has its record in the book.

#include "book_commands.h"

#include "base/run_error.h"
#include "support/book_records.h"
#include "support/error_of.h"
#include "support/unprivileged.h"
#include "sync/sync_book.h"
#include "vcard/vcard_export.h"
#include "vcard/vcard_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace fs = std::filesystem;

namespace {

struct Call {
    const char* name;
    int number;
};

// close is left out: a close the filter refuses never reaches the kernel, so its descriptor
// would stay open.
const Call Calls[] = {
    { "openat", __NR_openat },
    { "read", __NR_read },
    { "pread64", __NR_pread64 },
    { "write", __NR_write },
    { "pwrite64", __NR_pwrite64 },
    { "newfstatat", __NR_newfstatat },
    { "fstat", __NR_fstat },
    { "fchmod", __NR_fchmod },
    { "fsync", __NR_fsync },
    { "ftruncate", __NR_ftruncate },
    { "rename", __NR_rename },
    { "renameat2", __NR_renameat2 },
    { "readlink", __NR_readlink },
    { "getdents64", __NR_getdents64 },
    { "flock", __NR_flock },
    { "linkat", __NR_linkat },
    { "fchown", __NR_fchown },
    { "unlink", __NR_unlink },
    { "syncfs", __NR_syncfs },
};

const BookCommand OpenCommands[] = {
    { "open showing the trash",
        [](BookState& s, ContactTable& t) { OpenBook(s, t, "Casa.pab", "", TrashView::Show); } },
    { "open hiding the trash",
        [](BookState& s, ContactTable& t) { OpenBook(s, t, "Casa.pab", "", TrashView::Hide); } },
    { "open emptying the trash",
        [](BookState& s, ContactTable& t) { OpenBook(s, t, "Casa.pab", "", TrashView::Empty); } },
};

// From now on the call fails with EIO when its first argument is a path, AT_FDCWD or a
// descriptor from first on; the descriptors below first, the pipe to the parent among them,
// keep working.
bool FailCall(int number, int first)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]) + 4), // upper half
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, static_cast<std::uint32_t>(first), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// One past the highest descriptor open now.
int FirstUnused()
{
    int first = 0;
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            first = fd + 1;
    return first;
}

// Runs command with call failing: "done", or its message followed by whatever it left wrong.
std::string RunFailing(const Call& call, const BookCommand& command, bool bookOpen)
{
    BookState state;
    ContactTable table;
    if (bookOpen && OpenBook(state, table, "Casa.pab", "", TrashView::Hide) != OpenResult::Opened)
        return "not opened";
    // The undefined-behaviour sanitizer checks the type of an error the first time one is
    // caught, writing to a pipe of its own: once now, while writes still work.
    ErrorOf([] { ThrowIoError(EIO); });
    // The gaps below the highest descriptor in use are filled, so that the command's own files
    // get descriptors from first on.
    const int first = FirstUnused();
    int filler;
    while ((filler = open("/dev/null", O_RDONLY)) >= 0 && filler < first) { }
    close(filler);
    if (!FailCall(call.number, first))
        return "no seccomp filter";
    const std::string message = ErrorOf([&] { command.run(state, table); });
    std::string result = message.empty() ? "done" : message;
    if (FirstUnused() != first)
        result += ", a file left open";
    if (!message.empty() && !bookOpen && !state.BookFileName.empty())
        result += ", a book half open";
    if (!message.empty() && !state.BookFileName.empty()) {
        if (state.NextRecordNo != BookRecords)
            result += ", next record number changed";
        for (int i = 0; i < table.Count(); ++i)
            if (table.Row(i).RecordNo >= BookRecords)
                result += ", a row without its record";
    }
    return result;
}

using FailingCalls = BookCommandTest;

TEST_F(FailingCalls, EveryCommandDoesWithoutTheCallOrStopsAndKeepsItsFiles)
{
    const auto sweep = [&](const BookCommand& command, bool bookOpen) {
        for (const Call& call : Calls) {
#ifdef QUIBRO_SANITIZED
            // The export meets its writer's type first with the write failing, and the
            // undefined-behaviour sanitizer checks a new type through a pipe of its own, which the
            // failing write takes down (as for the sync below). The usual build tests it.
            if (call.number == __NR_write && std::string_view(command.what) == "export")
                continue;
#endif
            Prepare();
            const auto before = Directory();
            const std::string result = RunUnprivileged([&] { return RunFailing(call, command, bookOpen); });
            SCOPED_TRACE(std::string(command.what) + ", " + call.name + " failing");
            if (result == "I/O error 5") {
                EXPECT_EQ(Directory(), before);
                continue;
            }
            EXPECT_EQ(result, "done");
            for (const auto& [name, bytes] : Directory())
                EXPECT_TRUE(before.count(name) || name == "uscita.txt") << name << " left behind";
        }
    };
    for (const BookCommand& command : BookCommands)
        sweep(command, true);
    for (const BookCommand& command : OpenCommands)
        sweep(command, false);
}

// What a sync of Casa.pab with the folder "schede" left: "group surname first name phone" of
// each contact in record order, then "surname first name phone" of each card, sorted; or the
// temporary file it left behind.
std::string SyncedSides()
{
    BookState state;
    ContactTable table;
    if (OpenBook(state, table, "Casa.pab", "", TrashView::Show) != OpenResult::Opened)
        return "not opened";
    std::string sides;
    const auto add = [&sides](std::string_view sep, const BookRecord& r, const std::string& group) {
        sides += sides.empty() ? "" : sep;
        sides += group + r.Surname.Str() + " " + r.FirstName.Str()
            + (r.Phone.Length ? " " + r.Phone.Str() : "");
    };
    for (int i = 0; i < table.Count(); ++i) {
        const BookRecord record = ReadRecord(state, table.Row(i).RecordNo);
        add(", ", record, std::to_string(record.Group) + " ");
    }
    sides += " /";
    std::vector<std::string> cards;
    std::error_code none; // no folder yet: no cards
    for (const auto& e : fs::directory_iterator("schede", none)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(".vcf") || name.starts_with("."))
            return name + " left behind";
        std::vector<ReportLine> report;
        const std::vector<VCard> parsed = ParseVCards(FileBytes(e.path()), report);
        if (parsed.size() != 1)
            return name + " damaged";
        const BookRecord r = ContactFromVCard(parsed[0], state.GroupNames, report).Record;
        cards.push_back(
            r.Surname.Str() + " " + r.FirstName.Str() + (r.Phone.Length ? " " + r.Phone.Str() : ""));
    }
    std::sort(cards.begin(), cards.end());
    for (const std::string& card : cards)
        sides += " " + card + ";";
    return sides;
}

void Sync()
{
    SyncBook("Casa.pab", "", "schede");
}

// Before a later sync: a phone changed in the book, a first name in a card.
void SyncAndChangeBothSides()
{
    Sync();
    BookState state;
    ContactTable table;
    OpenBook(state, table, "Casa.pab", "", TrashView::Hide);
    BookRecord record = ReadRecord(state, table.Row(1).RecordNo);
    record.Phone.Assign("06 5");
    CommitRecord(state, table, record, &table.Row(1), CommitMode::Write);
    for (const auto& e : fs::directory_iterator("schede")) {
        std::string text = FileBytes(e.path());
        if (const std::size_t at = text.find("\nN:Uno;Anna;"); at != std::string::npos)
            WriteFileBytes(e.path(), text.replace(at, 12, "\nN:Uno;Annalisa;"));
    }
}

// A sync stopped by a failing call leaves no temporary card and no open descriptor, and the next
// sync finishes its work: both sides in step, no contact twice, and nothing left to do after.
TEST_F(FailingCalls, ASyncStopsCleanlyAndTheNextOneFinishesItsWork)
{
    const BookCommand sync { "sync", [](BookState&, ContactTable&) { Sync(); } };
    const struct {
        const char* what;
        void (*before)();
        const char* after;
    } cases[] = {
        { "the first sync", [] {}, "0 Uno Anna, 1 Due Bruno, 7 Tre Carla / Due Bruno; Uno Anna;" },
        { "a later sync", SyncAndChangeBothSides,
            "0 Uno Annalisa, 1 Due Bruno 06 5, 7 Tre Carla / Due Bruno 06 5; Uno Annalisa;" },
    };
    const auto asNobody = [](const std::function<std::string()>& what) {
        return RunUnprivileged([&] {
            std::string result;
            const std::string error = ErrorOf([&] { result = what(); });
            return error.empty() ? result : error;
        });
    };
    for (const auto& c : cases) {
        for (const Call& call : Calls) {
#ifdef QUIBRO_SANITIZED
            // The undefined-behaviour sanitizer checks a type it has not met yet by writing to a
            // pipe it makes then, which the failing write takes down with the sync's paths.
            if (call.number == __NR_write)
                continue;
#endif
            SCOPED_TRACE(std::string(c.what) + ", " + call.name + " failing");
            Prepare();
            ASSERT_EQ(asNobody([&] {
                c.before();
                return std::string("ready");
            }),
                "ready");
            const std::string result = RunUnprivileged([&] { return RunFailing(call, sync, false); });
            EXPECT_TRUE(result == "done" || result == "I/O error 5") << result;
            EXPECT_EQ(asNobody([] {
                const std::string left = SyncedSides();
                return left.ends_with(" left behind") ? left : std::string();
            }),
                "");
            EXPECT_EQ(asNobody([] {
                Sync();
                return SyncedSides();
            }),
                c.after);
            EXPECT_EQ(asNobody([] { return SyncSummary(SyncBook("Casa.pab", "", "schede").Counts); }),
                SyncSummary({}));
        }
    }
}

// A vCard export to a folder stopped by a failing call leaves no temporary card behind, and one
// whose cards never reached the disk (the final flush failing) is not reported as done.
TEST_F(FailingCalls, AVCardExportToAFolderLeavesNoTemporaryCardAndTellsAFailedFlush)
{
    const BookCommand exportCards { "export to a folder",
        [](BookState& s, ContactTable& t) {
            ExportVCards(s, t, [] { return CardFile { "schede", VCardVersion::V4 }; });
        } };
    for (const Call& call : Calls) {
#ifdef QUIBRO_SANITIZED
        // As for the sync above: the sanitizer's own pipe fails with the write.
        if (call.number == __NR_write)
            continue;
#endif
        SCOPED_TRACE(std::string(call.name) + " failing");
        Prepare();
        fs::create_directory("schede");
        if (geteuid() == 0) {
            ASSERT_EQ(chown("schede", Nobody, Nobody), 0);
        }
        const std::string result = RunUnprivileged([&] { return RunFailing(call, exportCards, true); });
        if (call.number == __NR_syncfs)
            EXPECT_EQ(result, "I/O error 5");
        else
            EXPECT_FALSE(result.empty() || result.find("left open") != std::string::npos) << result;
        for (const auto& e : fs::directory_iterator("schede"))
            EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path() << " left behind";
    }
}

} // namespace
