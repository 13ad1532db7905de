// Files the tool rewrites as a whole: a book whose trash is emptied and an export keep their
// owner, group and mode; an export never replaces a book nor follows another user's link; a book
// or a sync state reached through a link is rewritten where the link points.

#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Plain numbers are enough, as chown needs no account behind an id. What the tests need is that
// these differ from root and from one another.
constexpr uid_t Nobody = 65534;
constexpr uid_t GroupMember = 4243;
constexpr gid_t SharedGroup = 4242;
constexpr const char* OtherOwner = "File di un altro utente: non viene riscritto\n";
constexpr const char* OverBook = "Esportazione su una rubrica (.pab) non ammessa: scegliere un file .txt\n";

Outcome Tool(const std::vector<std::string>& args)
{
    return ToolRun(QUIBRO_BOOK, args).Wait();
}

// The tool as another user can run it: a copy in a folder of its own that every user can enter,
// since the build folder may lie where other users cannot (a clone in a private home, or in a
// folder made by mktemp -d). The tool loads only the system's libraries, so the copy is enough.
class ToolForOtherUsers {
public:
    ToolForOtherUsers()
    {
        std::string folder = (fs::temp_directory_path() / "quibro-tool-XXXXXX").string();
        folder_ = mkdtemp(folder.data());
        fs::permissions(folder_,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                | fs::perms::others_exec);
        tool_ = folder_ / "quibro-book";
        fs::copy_file(QUIBRO_BOOK, tool_);
        fs::permissions(tool_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    ~ToolForOtherUsers()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ToolForOtherUsers(const ToolForOtherUsers&) = delete;
    ToolForOtherUsers& operator=(const ToolForOtherUsers&) = delete;

    Outcome Run(const std::vector<std::string>& args, uid_t uid, gid_t gid) const
    {
        return ToolRun(tool_.string(), args, "", "", uid, gid).Wait();
    }

private:
    fs::path folder_, tool_;
};

struct stat StatOf(const char* name)
{
    struct stat st { };
    lstat(name, &st);
    return st;
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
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
    const ToolForOtherUsers tool;
    const auto before = Directory();
    const Outcome o = tool.Run({ "dump", "Casa.pab", "--trash", "empty" }, GroupMember, SharedGroup);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, OtherOwner);
    EXPECT_TRUE(Directory() == before);
    EXPECT_EQ(StatOf("Casa.pab").st_uid, Nobody);
    // Reading and hiding the trash still work for the member.
    EXPECT_EQ(tool.Run({ "dump", "Casa.pab" }, GroupMember, SharedGroup).code, 0);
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

// A link is followed as an open by the same user would follow it: the file it points to is
// rewritten beside itself and the link stays; another user's link in a shared sticky folder is
// refused and changes nothing.
TEST_F(RewrittenFiles, ABookOrSyncStateReachedThroughALinkIsRewrittenWhereTheLinkPoints)
{
    const std::string emptied = BookBytes({ { 0, "Uno" }, { 1, "Due" } });
    const std::string untouched = BookBytes(WithTrash);
    const std::vector<std::string> emptyTrash { "dump", "Casa.pab", "--trash", "empty" };
    const struct {
        const char* what;
        bool needsRoot;
        std::function<void()> setUp; // the folders, the file pointed to, the link
        std::vector<std::string> command;
        const char* link;
        const char* target;
        std::string after; // how the target begins afterwards (the whole of it for a book)
        const char* err;
    } cases[] = {
        { "own link to another folder", false,
            [&] {
                fs::create_directory("altrove");
                fs::rename("Casa.pab", "altrove/Casa.pab");
                fs::create_symlink("altrove/Casa.pab", "Casa.pab");
            },
            emptyTrash, "Casa.pab", "altrove/Casa.pab", emptied, "" },
        { "link to a folder of another user", true,
            [&] {
                fs::create_directory("altrui");
                fs::rename("Casa.pab", "altrui/Casa.pab");
                ASSERT_EQ(chown("altrui", Nobody, Nobody), 0);
                ASSERT_EQ(chown("altrui/Casa.pab", Nobody, SharedGroup), 0);
                ASSERT_EQ(chmod("altrui/Casa.pab", 0640), 0);
                fs::create_symlink(fs::absolute("altrui/Casa.pab"), "Casa.pab");
            },
            emptyTrash, "Casa.pab", "altrui/Casa.pab", emptied, "" },
        { "another user's link in a sticky shared folder", true,
            [&] {
                fs::create_directory("condivisa");
                fs::permissions("condivisa", fs::perms::all | fs::perms::sticky_bit);
                fs::create_symlink("../Casa.pab", "condivisa/Casa.pab");
                ASSERT_EQ(lchown("condivisa/Casa.pab", Nobody, Nobody), 0);
            },
            { "dump", "condivisa/Casa.pab", "--trash", "empty" }, "condivisa/Casa.pab", "Casa.pab", untouched,
            "File access denied\n" },
        { "dangling link as the sync state", false,
            [&] {
                fs::create_directory("altrove");
                fs::create_directory("schede");
                fs::create_symlink("altrove/Casa.pab.sync", "Casa.pab.sync");
            },
            { "sync", "Casa.pab", "schede" }, "Casa.pab.sync", "altrove/Casa.pab.sync",
            "quibro-sync 3\nfolder\t", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
            continue; // giving files to other users needs root
        TempBookDir caseDir;
        fs::permissions(caseDir.Path(), fs::perms::all);
        WriteFileBytes("Casa.pab", untouched);
        c.setUp();
        const std::string linkFolder = fs::path(c.link).parent_path().string();
        const std::string targetFolder = fs::path(c.target).parent_path().string();
        const fs::path pointsTo = fs::read_symlink(c.link);
        std::set<std::string> linkNames = Names(linkFolder.empty() ? "." : linkFolder);
        std::set<std::string> targetNames = Names(targetFolder.empty() ? "." : targetFolder);
        targetNames.insert(fs::path(c.target).filename().string());
        const struct stat before = StatOf(c.target);

        const Outcome o = Tool(c.command);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.code, *c.err ? 1 : 0);
        const std::string now = FileBytes(c.target);
        EXPECT_EQ(c.command[0] == "sync" ? now.substr(0, c.after.size()) : now, c.after);
        ASSERT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), pointsTo);
        EXPECT_EQ(Names(linkFolder.empty() ? "." : linkFolder), linkNames);
        EXPECT_EQ(Names(targetFolder.empty() ? "." : targetFolder), targetNames);
        if (before.st_nlink != 0) {
            EXPECT_EQ(StatOf(c.target).st_uid, before.st_uid);
            EXPECT_EQ(StatOf(c.target).st_mode, before.st_mode);
        }
    }
}

} // namespace
