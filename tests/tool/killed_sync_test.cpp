// A sync with a folder killed at chosen points (QUIBRO_TEST_HOLD), then run again: it ends in step,
// finds no conflict and leaves no file of its own behind.

#include "support/book_builder.h"
#include "support/temp_dir.h"
#include "support/tool_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

Outcome Tool(const std::vector<std::string>& args)
{
    return ToolRun(QUIBRO_BOOK, args).Wait();
}

Outcome Sync()
{
    return Tool({ "sync", "Casa.pab", "schede" });
}

std::string Card(const std::string& uid, const std::string& surname, const std::string& phone)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + surname + "\r\nN:" + surname
        + ";;;;\r\nTEL:" + phone + "\r\nEND:VCARD\r\n";
}

// The surnames of the contacts out of the trash, sorted.
std::vector<std::string> LiveSurnames()
{
    std::vector<std::string> surnames;
    std::istringstream lines(Tool({ "dump", "Casa.pab" }).out);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line))
        surnames.push_back(nlohmann::json::parse(line)["surname"]);
    std::sort(surnames.begin(), surnames.end());
    return surnames;
}

// The surname of every card file, sorted; any other file of the folder as itself.
std::vector<std::string> FolderSurnames()
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("schede")) {
        const std::string name = entry.path().filename().string();
        const std::string text = FileBytes(entry.path().string());
        const std::size_t n = text.find("\nN:");
        found.push_back(name.ends_with(".vcf") && n != std::string::npos
                ? text.substr(n + 3, text.find(';', n) - n - 3)
                : name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A card of the folder whose text holds what.
std::string CardHolding(const std::string& what)
{
    for (const auto& entry : fs::directory_iterator("schede")) {
        if (FileBytes(entry.path().string()).find(what) != std::string::npos)
            return entry.path().string();
    }
    ADD_FAILURE() << "no card holds " << what;
    return {};
}

struct KillPoint {
    const char* Name;
    const char* Point;
    int Reach; // the hold to kill at: 1 the first time the point is reached
};

void PrintTo(const KillPoint& point, std::ostream* os)
{
    *os << point.Name;
}

class KilledSync : public ::testing::TestWithParam<KillPoint> {
protected:
    void SetUp() override
    {
        WriteFileBytes("Casa.pab",
            BookBytes({ { 0, "Rossi", "Mario", "02 1" }, { 1, "Verdi", "Anna", "02 2" },
                { 2, "Bianchi", "Ugo", "02 3" }, { 7, "Neri", "Tom", "02 4" } }));
        ASSERT_EQ(Sync().code, 0);
    }

    // Changes on both sides, none of them on the same contact: each sync after them writes cards
    // and contacts.
    static void ChangeBothSides()
    {
        WriteFileBytes("more.txt", "0:Nuovo|Leo|08 1|||||\r\n1:Altro|Ada|08 2|||||\r\n");
        ASSERT_EQ(Tool({ "import", "Casa.pab", "more.txt" }).code, 0);
        const std::string verdi = CardHolding("N:Verdi;");
        std::string text = FileBytes(verdi);
        text.replace(text.find("02 2"), 4, "02 22");
        WriteFileBytes(verdi, text);
        fs::remove(CardHolding("N:Bianchi;"));
        WriteFileBytes("schede/telefono-1.vcf", Card("telefono-1", "Blu", "06 5"));
    }

    TempBookDir dir;
};

TEST_P(KilledSync, TheNextSyncEndsInStepWithNoConflictAndNoFileLeft)
{
    ChangeBothSides();
    HoldPoint hold(GetParam().Point);
    ToolRun run(QUIBRO_BOOK, { "sync", "Casa.pab", "schede" }, "", hold.Env());
    for (int i = 1; i < GetParam().Reach; ++i) {
        ASSERT_TRUE(hold.Reached());
        hold.Release();
    }
    ASSERT_TRUE(hold.Reached()) << "the sync is held";
    kill(run.Pid(), SIGKILL);
    EXPECT_EQ(run.Wait().code, -1);
    hold.Release();

    const Outcome again = Sync();
    EXPECT_EQ(again.code, 0) << again.err; // 3 with any conflict or report line
    EXPECT_EQ(again.err, "");
    const Outcome settled = Sync();
    EXPECT_EQ(std::count(settled.out.begin(), settled.out.end(), '0'), 6)
        << settled.out << "nothing left to do";
    const std::vector<std::string> live = LiveSurnames();
    EXPECT_EQ(live, (std::vector<std::string> { "Altro", "Blu", "Nuovo", "Rossi", "Verdi" }));
    EXPECT_EQ(FolderSurnames(), live) << "each contact once in the folder, and no other file";
    EXPECT_FALSE(fs::exists("Casa.pab.sync.journal"));
}

// The sync updates Verdi, trashes Bianchi, adds Blu and writes the cards of Nuovo and Altro: killed
// before each of the two writes, and once all is done but the state.
INSTANTIATE_TEST_SUITE_P(Points, KilledSync,
    ::testing::Values(KillPoint { "BeforeTheFirstCard", "sync-card-write", 1 },
        KillPoint { "BeforeTheSecondCard", "sync-card-write", 2 },
        KillPoint { "BeforeTheState", "sync-state-save", 1 }),
    [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.Name); });

TEST(KilledSyncLitter, TheTemporaryCardsOfAProcessGoneAreSweptAndNoOther)
{
    TempBookDir dir;
    WriteFileBytes("Casa.pab", BookBytes({ { 0, "Rossi", "Mario", "02 1" } }));
    fs::create_directory("schede");
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = "schede/.abc.vcf." + std::to_string(gone) + ".tmp";
    const std::string live = "schede/.def.vcf." + std::to_string(getpid()) + ".tmp";
    for (const std::string& name :
        { stale, live, std::string("schede/.note.tmp"), std::string("schede/x.tmp") })
        WriteFileBytes(name, "BEGIN:VCARD\r\n");
    EXPECT_EQ(Sync().code, 0);
    EXPECT_FALSE(fs::exists(stale)) << "left by a process that is gone";
    EXPECT_TRUE(fs::exists(live)) << "a running process's";
    EXPECT_TRUE(fs::exists("schede/.note.tmp") && fs::exists("schede/x.tmp")) << "not of our naming";

    WriteFileBytes(stale, "BEGIN:VCARD\r\n");
    fs::create_directory("export");
    const std::string exported = "export/.abc.vcf." + std::to_string(gone) + ".tmp";
    WriteFileBytes(exported, "BEGIN:VCARD\r\n");
    EXPECT_EQ(Tool({ "export", "Casa.pab", "export", "--format", "vcard" }).code, 0);
    EXPECT_FALSE(fs::exists(exported)) << "an export to a folder sweeps too";
}

} // namespace
