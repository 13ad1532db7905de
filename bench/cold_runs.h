#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Whole processes, started one at a time, each after the page cache was dropped (when asked, and
// allowed: as root), so that every run reads its program, its libraries and its files from the disk.

struct ProcessRun {
    double Ms = 0; // from the spawn to the end of the process (or to its window's mapping)
    long PeakKb = 0; // the process's peak resident memory
};

struct Command {
    explicit Command(std::vector<std::string> argv, std::string out = "/dev/null")
        : Argv(std::move(argv))
        , Stdout(std::move(out))
    {
    }

    std::vector<std::string> Argv;
    std::string Stdout; // where its output goes
    std::function<void()> Prepare; // before each run, untimed (a fresh book)
    std::string MappedWindow; // non-empty: timed to the mapping of this window
};

// True when the page cache can be dropped here.
bool CanDropCaches();
// Whether RunCold drops the page cache first; off to begin with.
void SetDropCaches(bool drop);

ProcessRun RunCold(const Command& command);

// Each command once a round, the order turned by one each round, so that every command meets the
// same moments of the machine; each command's times, in rounds. The peak of the first's runs.
std::vector<std::vector<double>> RunRounds(
    const std::vector<const Command*>& commands, int rounds, long& peakKbFirst);
double Median(std::vector<double> v);

// Pairs runs of a and b, alternating which goes first; the medians of each side.
struct PairedFigures {
    double A = 0;
    double B = 0;
    long PeakKbA = 0; // the highest of a's runs
};
PairedFigures RunPairs(const Command& a, const Command& b, int pairs);
