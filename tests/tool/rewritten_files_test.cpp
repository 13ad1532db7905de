// Files the tool rewrites as a whole: a book whose trash is emptied and an export keep their
// owner, group and mode; an export never replaces a book nor follows another user's link.

#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;
constexpr uid_t GroupMember = 4243;
constexpr gid_t SharedGroup = 4242;
constexpr const char* OtherOwner = "File di un altro utente: non viene riscritto\n";
constexpr const char* OverBook = "Esportazione su una rubrica (.pab) non ammessa: scegliere un file .txt\n";

Outcome Tool(const std::vector<std::string>& args, uid_t uid = static_cast<uid_t>(-1), gid_t gid = Nobody)
{
    return ToolRun(QUIBRO_BOOK, args, "", "", uid, gid).Wait();
}

struct stat StatOf(const char* name)
{
    struct stat st { };
    lstat(name, &st);
    return st;
}

const std::vector<Contact> WithTrash { { 0, "Uno" }, { 7, "Cestinato" }, { 1, "Due" } };

class RewrittenFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Other users reach the folder: the tests give files to them.
        fs::permissions(dir.Path(), fs::perms::all);
        WriteFileBytes("Casa.pab", BookBytes(WithTrash));
    }
    static void RequireRoot()
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to give files to other users";
    }
    TempBookDir dir;
};

TEST_F(RewrittenFiles, RootEmptyingAUsersTrashOrExportingOverAUsersFileKeepsOwnerGroupAndMode)
{
    RequireRoot();
    WriteFileBytes("uscita.txt", "prima");
    for (const auto& [name, mode] : { std::pair { "Casa.pab", 0640 }, std::pair { "uscita.txt", 0604 } }) {
        ASSERT_EQ(chown(name, Nobody, SharedGroup), 0);
        ASSERT_EQ(chmod(name, static_cast<mode_t>(mode)), 0);
    }
    ASSERT_EQ(Tool({ "dump", "Casa.pab", "--trash", "empty" }).code, 0);
    ASSERT_EQ(Tool({ "export", "Casa.pab", "uscita.txt" }).code, 0);
    EXPECT_EQ(FileBytes("Casa.pab"), BookBytes({ { 0, "Uno" }, { 1, "Due" } }));
    EXPECT_NE(FileBytes("uscita.txt"), "prima");
    for (const auto& [name, mode] : { std::pair { "Casa.pab", 0640 }, std::pair { "uscita.txt", 0604 } }) {
        SCOPED_TRACE(name);
        const struct stat st = StatOf(name);
        EXPECT_EQ(st.st_uid, Nobody);
        EXPECT_EQ(st.st_gid, SharedGroup);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(mode));
    }
}

TEST_F(RewrittenFiles, AGroupMemberCannotEmptyTheTrashOfASharedBookAndChangesNothing)
{
    RequireRoot();
    ASSERT_EQ(chown("Casa.pab", Nobody, SharedGroup), 0);
    ASSERT_EQ(chmod("Casa.pab", 0660), 0);
    const auto before = Directory();
    const Outcome o = Tool({ "dump", "Casa.pab", "--trash", "empty" }, GroupMember, SharedGroup);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, OtherOwner);
    EXPECT_TRUE(Directory() == before);
    EXPECT_EQ(StatOf("Casa.pab").st_uid, Nobody);
    // Reading and hiding the trash still work for the member.
    EXPECT_EQ(Tool({ "dump", "Casa.pab" }, GroupMember, SharedGroup).code, 0);
}

TEST_F(RewrittenFiles, AnExportNeverReplacesABook)
{
    WriteFileBytes("Elenco_txt.pab", BookBytes(WithTrash));
    WriteFileBytes("Altra_txt.PAB", "altra");
    fs::create_symlink("Casa.pab", "collegamento.txt");
    const struct {
        const char* book;
        const char* target;
    } cases[] = {
        { "Elenco_txt.pab", "Elenco_txt.pab" }, // holds "txt": used as typed
        { "Casa.pab", "Altra_txt.PAB" }, { "Casa.pab", "Nuova_txt.pab" },
        { "Casa.pab", "collegamento.txt" }, // the open book under another name
    };
    const auto before = Directory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Outcome o = Tool({ "export", c.book, c.target });
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, OverBook);
        EXPECT_TRUE(Directory() == before);
        EXPECT_TRUE(fs::is_symlink("collegamento.txt"));
    }
}

TEST_F(RewrittenFiles, AnExportReplacesItsOwnLinkNotTheFileItPointsTo)
{
    fs::create_directory("dati");
    WriteFileBytes("dati/vero.txt", "vero");
    fs::create_symlink("dati/vero.txt", "mio.txt");
    ASSERT_EQ(Tool({ "export", "Casa.pab", "mio.txt" }).code, 0);
    EXPECT_FALSE(fs::is_symlink("mio.txt"));
    EXPECT_EQ(FileBytes("mio.txt").substr(0, 2), "#:");
    EXPECT_EQ(FileBytes("dati/vero.txt"), "vero");
}

TEST_F(RewrittenFiles, AnExportDoesNotFollowALinkAnotherUserPlantedInASharedFolder)
{
    RequireRoot();
    WriteFileBytes("vittima.txt", "vittima");
    fs::create_directory("condivisa");
    fs::permissions("condivisa", fs::perms::all | fs::perms::sticky_bit);
    fs::create_symlink("../vittima.txt", "condivisa/elenco.txt");
    ASSERT_EQ(lchown("condivisa/elenco.txt", Nobody, Nobody), 0);
    const Outcome o = Tool({ "export", "Casa.pab", "condivisa/elenco.txt" });
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "File access denied\n");
    EXPECT_EQ(FileBytes("vittima.txt"), "vittima");
    EXPECT_TRUE(fs::is_symlink("condivisa/elenco.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator("condivisa"), fs::directory_iterator()), 1);
}

} // namespace
