// A whole-file rewrite whose sync to the disk fails, as on a failing disk, a full quota or a
// network file system: the rewrite stops with the run time's message and leaves the file it was
// to replace as it was, and no temporary file or descriptor behind. The kernel fails every fsync
// of the child process that runs the command (a seccomp filter).

#include "descriptors.h"

#include "exchange/exchange.h"
#include "store/open_book.h"
#include "support/book_builder.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "table/contact_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace fs = std::filesystem;

namespace {

bool FailEveryFsync()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program {static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The message of what, run with failing syncs, followed by whatever it left behind.
std::string WithFailingSync(const std::function<void()>& what)
{
    return RunUnprivileged([&] {
        if (!FailEveryFsync())
            return std::string("no seccomp filter");
        const auto entries = std::distance(fs::directory_iterator("."), fs::directory_iterator());
        const long descriptors = OpenDescriptors();
        std::string message = ErrorOf(what);
        if (OpenDescriptors() != descriptors)
            message += ", a file left open";
        if (std::distance(fs::directory_iterator("."), fs::directory_iterator()) != entries)
            message += ", a file left behind";
        return message;
    });
}

class FailedSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::permissions(dir.Path(), fs::perms::all);  // the command runs as nobody when we are root
        WriteFileBytes("Casa.pab", BookBytes(book));
        fs::permissions("Casa.pab", fs::perms::all);
    }
    TempBookDir dir;
    const std::vector<Contact> book {{0, "Uno"}, {7, "Due"}, {2, "Tre"}};
};

TEST_F(FailedSync, EmptyingTheTrashLeavesTheBookAsItWas)
{
    const std::string bytes = FileBytes("Casa.pab");
    EXPECT_EQ(WithFailingSync([] {
                  BookState state;
                  ContactTable table;
                  OpenBook(state, table, "Casa.pab", "", TrashView::Empty);
              }),
              "I/O error 5");
    EXPECT_EQ(FileBytes("Casa.pab"), bytes);
}

TEST_F(FailedSync, AnExportLeavesAnEarlierFileAsItWas)
{
    WriteFileBytes("uscita.txt", "precedente\r\n");
    fs::permissions("uscita.txt", fs::perms::all);
    EXPECT_EQ(WithFailingSync([] {
                  BookState state;
                  ContactTable table;
                  OpenBook(state, table, "Casa.pab", "", TrashView::Show);
                  ExportBook(state, table, [] { return std::string("uscita.txt"); });
              }),
              "I/O error 5");
    EXPECT_EQ(FileBytes("uscita.txt"), "precedente\r\n");
}

} // namespace
