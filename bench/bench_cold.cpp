// Whole processes, cold, side by side: each command of ours against the least work a C program
// does for the same result, or against abook's conversion of the same contacts. Prints the
// medians, their ratios and the goals as a Markdown table. Run through bench/cold.sh, which
// gives it an X server for the start-up figure.
#include "base/whole_files.h"
#include "bench_book.h"
#include "cold_runs.h"
#include "store/record_blocks.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An odd number, so that the median is the time of a real middle run: the sixth of 11.
constexpr int Pairs = 11;

// The book's contacts in abook's own format: name, mail, phones and the note.
void WriteAbookFile(const std::string& book, const std::string& path)
{
    BookFile file(book);
    RecordReader reader(file);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n\n";
    const std::uint64_t count = RecordCount(file.Seen());
    // Record 0 is the book's header, so contacts start at 1, while the entries written here count
    // from 0: record 1 becomes [0].
    for (std::uint32_t i = 1; i < count; ++i) {
        BookRecord r = reader.Read(i);
        // The same call that scrambled the record in WriteLargeBook brings its text back; it works
        // on the copy in r, and must come before the fields are read.
        ScrambleRecord(r);
        out << '[' << i - 1 << "]\nname=" << r.Surname.View() << ' ' << r.FirstName.View()
            << "\nemail=" << r.Mail.View() << "\nphone=" << r.Phone.View() << "\nmobile=" << r.Mobile.View()
            << "\nfax=" << r.Fax.View() << "\nnotes=Nota numero " << i << "\n\n";
    }
}

// main catches nothing, so a failed check ends the bench before any table is printed.
void Check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// One line of a table: two medians in milliseconds, and in Goal the highest ratio of Ours to
// Theirs that still counts as met.
struct Row {
    std::string What;
    double Ours;
    std::string Against;
    double Theirs;
    double Goal;
};

void Print(const char* title, const std::vector<Row>& rows)
{
    std::printf(
        "\n%s\n\n| what | ours | against | theirs | ratio | goal |\n|---|---|---|---|---|---|\n", title);
    for (const Row& r : rows) {
        const double ratio = r.Ours / r.Theirs;
        // Ours 30 ms against 12 ms gives 2.50, which a goal of 2 prints as "at most 2.0 (missed)".
        // The test against 1.01 picks out the goals of 1 without comparing doubles for equality.
        std::printf("| %s | %.1f ms | %s | %.1f ms | %.2f | %s %.1f%s |\n", r.What.c_str(), r.Ours,
            r.Against.c_str(), r.Theirs, ratio, r.Goal < 1.01 ? "below" : "at most", r.Goal,
            ratio <= r.Goal ? "" : " (missed)");
    }
}

// Every command of the table, over the files of the current directory.
struct Commands {
    // These two must stay above the commands: members are initialised in the order of their
    // declaration, and the commands copy both strings.
    std::string tool = QUIBRO_BOOK, least = LEAST_WORK;
    Command openOurs { { tool, "import", "Piena.pab", "vuoto.txt", "--trash", "show" } };
    Command openLeast { { least, "open", "Piena.pab" } };
    Command exportOurs { { tool, "export", "Piena.pab", "contatti.txt", "--trash", "show" } };
    Command exportLeast { { least, "export", "Piena.pab", "minimo.txt" } };
    Command dumpOurs { { tool, "dump", "Piena.pab", "--trash", "show" } };
    Command dumpLeast { { least, "dump", "Piena.pab" } };
    Command duplicatesOurs { { tool, "duplicates", "Piena.pab", "--trash", "show" } };
    Command toCsv { { "abook", "--convert", "--informat", "abook", "--infile", "rubrica.abook", "--outformat",
        "csv", "--outfile", "rubrica.csv" } };
    Command importOurs { { tool, "import", "Nuova.pab", "contatti.txt" } };
    Command fromCsv { { "abook", "--convert", "--informat", "csv", "--infile", "rubrica.csv", "--outformat",
        "abook", "--outfile", "nuova.abook" } };
    Command againOurs { { tool, "import", "Piena.pab", "contatti.txt", "--trash", "show" } };
    Command readLeast { { least, "read", "contatti.txt" } };
    Command startOurs { { QUIBRO_RUBRICA } };
    Command startBare { { BARE_WINDOW } };

    Commands()
    {
        // abook writes no file that exists already; an import starts from a book of its header alone.
        toCsv.Prepare = [] { fs::remove("rubrica.csv"); };
        fromCsv.Prepare = [] { fs::remove("nuova.abook"); };
        importOurs.Prepare
            = [] { fs::copy_file("Vuota.pab", "Nuova.pab", fs::copy_options::overwrite_existing); };
        // A window program does not end by itself, so RunCold times it to the mapping of a window
        // with this title and then terminates it. The title must match exactly; "bare" is the one
        // bench_bare_window sets.
        startOurs.MappedWindow = "Form2";
        startBare.MappedWindow = "bare";
    }
};

// Makes the files that the measured commands read, so the order matters: the book comes first,
// then the exports made from it. contatti.txt later feeds the imports, and rubrica.csv the
// conversion back to abook's format.
void WriteFiles(const Commands& c)
{
    WriteLargeBook("Piena.pab", MaxRecords);
    WriteLargeBook("Vuota.pab", 1);
    // An empty text leaves the import nothing to add, so what its time shows is the opening of the
    // book.
    std::ofstream("vuoto.txt").close();
    WriteAbookFile("Piena.pab", "rubrica.abook");
    RunCold(c.exportOurs);
    RunCold(c.toCsv);
    // Ours and the least work give the same bytes, or the comparison would mean nothing.
    RunCold(c.exportLeast);
    Check(ReadWholeFile("contatti.txt") == ReadWholeFile("minimo.txt"), "the C export differs from ours");
    // Copies, because Measure must still find the dumps in c writing to /dev/null.
    Command dumpOurs = c.dumpOurs, dumpLeast = c.dumpLeast;
    dumpOurs.Stdout = "dump.json";
    dumpLeast.Stdout = "minimo.json";
    RunCold(dumpOurs);
    RunCold(dumpLeast);
    Check(ReadWholeFile("dump.json") == ReadWholeFile("minimo.json"), "the C dump differs from ours");
}

// Runs every comparison once under the current cache setting and returns the rows in the order of
// the table. toolPeak is only ever raised, so after several calls it holds the highest peak of
// them all.
std::vector<Row> Measure(const Commands& c, long& toolPeak)
{
    std::vector<Row> rows;
    const auto pair = [&](const std::string& what, const Command& ours, const std::string& against,
                          const Command& theirs, double goal) {
        const PairedFigures f = RunPairs(ours, theirs, Pairs);
        // The first command of a pair is the tool's own, and RunPairs reports the peak of that
        // side alone.
        toolPeak = std::max(toolPeak, f.PeakKbA);
        rows.push_back({ what, f.A, against, f.B, goal });
    };
    pair("open (`import` of an empty file)", c.openOurs, "C: read + unscramble", c.openLeast, 2);
    pair("`export`", c.exportOurs, "C: the same read + the same text, synced", c.exportLeast, 2);
    pair("`dump > /dev/null`", c.dumpOurs, "C: the same read + the same JSON lines", c.dumpLeast, 2);
    // Here the tool is measured against itself: the dump serves as the yardstick for the search
    // for duplicates.
    pair("`duplicates`", c.duplicatesOurs, "our `dump > /dev/null`", c.dumpOurs, 2);
    pair("`export`", c.exportOurs, "abook `--convert` abook to csv (fewer fields)", c.toCsv, 1);
    pair("`import` into a new book", c.importOurs, "abook `--convert` csv to abook", c.fromCsv, 1);
    // The open and the file's read it is set against run in the same rounds as the import.
    const auto again = RunRounds({ &c.againOurs, &c.openOurs, &c.readLeast }, Pairs, toolPeak);
    // The two times are added round by round before the median is taken. Opens of 20, 30 and 22 ms
    // with reads of 9, 4 and 5 ms give 29, 34 and 27, so 29; adding the two medians would give 27
    // and mix different rounds.
    std::vector<double> openAndRead;
    for (int i = 0; i < Pairs; ++i)
        openAndRead.push_back(again[1][i] + again[2][i]);
    rows.push_back({ "`import` again (every line a duplicate)", Median(again[0]),
        "our open + C: read of the file, its line ends found, in the same rounds", Median(openAndRead), 1 });
    // Mapping a window needs an X server, so without DISPLAY the row is left out. The peak of
    // these runs stays out of toolPeak, which is about the command-line tool.
    if (getenv("DISPLAY")) {
        const PairedFigures start = RunPairs(c.startOurs, c.startBare, Pairs);
        rows.push_back({ "start-up to the chooser mapped (Xvfb)", start.A,
            "a bare Qt 6 Widgets window mapped", start.B, 1.5 });
    }
    return rows;
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / "quibro-bench-cold";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The commands name their files without a folder, and each child inherits this current
    // directory, so the change must come before WriteFiles and Measure.
    fs::current_path(dir);
    const Commands commands;
    WriteFiles(commands);

    long toolPeak = 0;
    std::printf("Whole processes, side by side, medians of %d pairs; %u records (%u contacts).\n", Pairs,
        MaxRecords, MaxRecords - 1);
    // The cold table is printed only where the cache can be dropped. The switch is turned off
    // again below, so that the warm runs find their files in memory, left there by earlier runs.
    if (CanDropCaches()) {
        SetDropCaches(true);
        Print("Cold: the page cache dropped before every run", Measure(commands, toolPeak));
    }
    SetDropCaches(false);
    Print("Page cache warm: a fresh process each run, its files already in memory",
        Measure(commands, toolPeak));

    // Run once, for its memory alone; its time is not used. PeakKb is in kilobytes, hence the
    // division by 1024 for the megabytes printed.
    const ProcessRun window = RunCold(Command({ BENCH_WINDOW }));
    std::printf(
        "\nPeak memory: the tool %.1f MB (goal below 50), the window with the largest book open %.1f MB "
        "(bench_window, goal below 100).\n",
        toolPeak / 1024.0, window.PeakKb / 1024.0);
    // Step out of the folder before it is removed, so that the process does not keep a deleted
    // current directory.
    fs::current_path("/");
    fs::remove_all(dir);
}
