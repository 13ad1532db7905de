// The temporary file beside a book or an exported file, on a file system with unnamed files and
// on one without (O_TMPFILE refused, as on FAT or some network file systems): each way it ends,
// the folder holds the final file or the earlier one, and no copy.

#include "base/temp_file.h"
#include "support/in_child.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// From now on an open asking for an unnamed file fails with EOPNOTSUPP.
bool RefuseUnnamedFiles()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])), // flags, lower half
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, __O_TMPFILE),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Our temporary files in the current directory.
int OwnCopies()
{
    int copies = 0;
    for (const auto& e : fs::directory_iterator("."))
        copies += e.path().filename().string().starts_with(".quibro-");
    return copies;
}

// Runs step in a child process, unnamed files refused or not; what it returns, or its error.
std::string InChild(bool unnamed, const std::function<std::string()>& step)
{
    return SaidInChild([&]() -> std::string {
        if (!unnamed && !RefuseUnnamedFiles())
            return "no filter";
        return step();
    });
}

// A process id that no process has now: a child's, after it ended.
pid_t EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

struct Ending {
    const char* what;
    bool earlier; // Casa.pab holds "prima" before
    std::function<std::string(TempFile&)> end;
    std::string said;
    std::string left; // Casa.pab afterwards; empty when there is none
};

const Ending Endings[] = {
    { "placed under a free name", false, [](TempFile& f) { return f.PlaceNew() ? "placed" : "taken"; },
        "placed", "nuova" },
    { "placed where a file is", true, [](TempFile& f) { return f.PlaceNew() ? "placed" : "taken"; }, "taken",
        "prima" },
    { "put in the place of a file", true,
        [](TempFile& f) {
            f.Replace();
            return "replaced";
        },
        "replaced", "nuova" },
    { "given up before it is placed", true, [](TempFile&) { return "given up"; }, "given up", "prima" },
};

} // namespace

TEST(TempFile, EachEndingLeavesTheFinalOrTheEarlierFileAndNoCopy)
{
    for (const bool unnamed : { true, false })
        for (const Ending& e : Endings) {
            SCOPED_TRACE(std::string(e.what) + (unnamed ? ", unnamed files" : ", no unnamed files"));
            TempBookDir dir;
            if (e.earlier)
                WriteFileBytes("Casa.pab", "prima");
            const std::string said = InChild(unnamed, [&] {
                TempFile file("Casa.pab", 0600);
                file.Write("nuova");
                // Unnamed, the file is out of sight while it is written; named, it has our name.
                const std::string seen = std::to_string(OwnCopies());
                return seen + " " + e.end(file);
            });
            EXPECT_EQ(said, (unnamed ? "0 " : "1 ") + e.said);
            EXPECT_EQ(OwnCopies(), 0);
            EXPECT_EQ(fs::exists("Casa.pab") ? FileBytes("Casa.pab") : "", e.left);
        }
}

TEST(TempFile, ANewOneSweepsAwayOnlyTheCopiesOfEndedProcesses)
{
    for (const bool unnamed : { true, false }) {
        SCOPED_TRACE(unnamed ? "unnamed files" : "no unnamed files");
        TempBookDir dir;
        const std::string stale = ".quibro-" + std::to_string(EndedProcess()) + "-17";
        const std::string running = ".quibro-" + std::to_string(getpid()) + "-17";
        for (const std::string& name :
            { stale, running, std::string(".quibro-nopid"), std::string("Casa.pab") })
            WriteFileBytes(name, "x");
        // A later one of the same process does not list the folder again, which for a folder
        // export made every card cost a listing of all the cards before it.
        const std::string later = ".quibro-" + std::to_string(EndedProcess()) + "-18";
        EXPECT_EQ(InChild(unnamed,
                      [&] {
                          {
                              TempFile file("Casa.pab", 0600);
                          }
                          WriteFileBytes(later, "x");
                          TempFile again("Casa.pab", 0600);
                          return std::string("made");
                      }),
            "made");
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(later));
        EXPECT_TRUE(fs::exists(running));
        EXPECT_TRUE(fs::exists(".quibro-nopid"));
        EXPECT_EQ(FileBytes("Casa.pab"), "x");
    }
}
