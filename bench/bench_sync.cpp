// Sync of the largest book with its card folder, as whole quibro-book processes: the first sync,
// a sync with nothing changed, and the vCard export of the same book for comparison.
#include "bench_book.h"

#include "store/book_files.h"

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Runs quibro-book with args, its output thrown away; stops the bench when it fails.
void Tool(const std::vector<std::string>& args)
{
    std::vector<char*> argv { const_cast<char*>(QUIBRO_BOOK) };
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, QUIBRO_BOOK, &actions, nullptr, argv.data(), environ) != 0
        || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "quibro-book %s failed\n", args.front().c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
}

std::size_t Files(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

int main()
{
    constexpr int Runs = 5;
    constexpr int FolderRuns = 3; // each writes every card as a file of its own
    const fs::path dir = fs::temp_directory_path() / "quibro-bench-sync";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string book = (dir / "piena.pab").string();
    const std::string folder = (dir / "schede").string();
    WriteLargeBook(book, MaxRecords);
    // Each run starts from nothing; the old folders are moved aside, not removed, inside the time.
    int moved = 0;
    const auto fresh = [&](const std::string& path) {
        if (fs::exists(path))
            fs::rename(path, dir / ("vecchia" + std::to_string(++moved)));
    };

    const double exportFile = MedianMs(Runs, [&] {
        Tool({ "export", book, (dir / "tutte.vcf").string(), "--format", "vcard" });
    });
    const std::string exported = (dir / "esportate").string();
    const double exportFolder = MedianMs(FolderRuns, [&] {
        fresh(exported);
        fs::create_directory(exported);
        Tool({ "export", book, exported, "--format", "vcard" });
    });
    const double first = MedianMs(FolderRuns, [&] {
        fresh(folder);
        fs::remove(SyncStateName(book));
        Tool({ "sync", book, folder });
    });
    const auto bookTime = fs::last_write_time(book);
    const auto stateTime = fs::last_write_time(SyncStateName(book));
    const double unchanged = MedianMs(Runs, [&] { Tool({ "sync", book, folder }); });
    const bool untouched
        = fs::last_write_time(book) == bookTime && fs::last_write_time(SyncStateName(book)) == stateTime;

    std::printf("cards                         %zu of %u records (the rest in the trash)\n", Files(folder),
        MaxRecords - 1);
    std::printf("vCard export to one file      %.0f ms (median of %d)\n", exportFile, Runs);
    std::printf("vCard export to a folder      %.0f ms (median of %d), %zu files\n", exportFolder, FolderRuns,
        Files(exported));
    std::printf(
        "first sync                    %.0f ms (median of %d), %.2f times the export to a folder, %.2f times "
        "the export to one file\n",
        first, FolderRuns, first / exportFolder, first / exportFile);
    std::printf("sync with nothing changed     %.0f ms (median of %d)%s\n", unchanged, Runs,
        untouched ? ", the book and the state untouched" : ", THE BOOK OR THE STATE WAS WRITTEN");
    fs::remove_all(dir);
}
