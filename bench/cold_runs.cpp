/*
 * Runs other programs one at a time and measures each from just before its fork to its end, or to
 * the moment a window with a given title is mapped. RunCold does a single run and throws when it
 * fails; RunRounds calls it for several commands in turn, and RunPairs reduces two of them to
 * medians. The switch for dropping caches and the connection to the X server are shared by all
 * runs of the process.
 */
#include "cold_runs.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool dropCaches = false;

void DropCaches()
{
    if (!dropCaches)
        return;
    // Pages not yet written to disk cannot be dropped, so they are flushed first.
    sync();
    if (FILE* f = std::fopen("/proc/sys/vm/drop_caches", "w")) {
        std::fputs("3\n", f);
        std::fclose(f);
    }
}

// Forked, not spawned through vfork: a child sharing this process's memory until its exec
// would count this process's peak as its own.
pid_t Spawn(const Command& command)
{
    std::vector<char*> argv;
    for (const std::string& a : command.Argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    // The child leaves through _exit, not exit: it holds a copy of the parent's unwritten stdio
    // buffers, and flushing them would print parts of the table twice. Status 126 means the
    // redirection failed, 127 that the program could not be started.
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(command.Stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failure shows in the exit status; Qt's notes on a bare X server would only clutter the table.
        const int err = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Display* TheDisplay()
{
    // Opened at the first call and kept for later ones. The error handler replaces Xlib's own,
    // which would end the bench on an error.
    static Display* display = [] {
        Display* d = XOpenDisplay(nullptr);
        if (!d)
            throw std::runtime_error("no X display: run under xvfb-run");
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // a window gone meanwhile
        return d;
    }();
    return display;
}

bool IsNamed(Display* display, Window window, const std::string& name)
{
    char* title = nullptr;
    // title stays null for a window without a name, so it is tested before the comparison; the
    // text belongs to Xlib and goes back through XFree.
    const bool same = XFetchName(display, window, &title) && title && name == title;
    if (title)
        XFree(title);
    return same;
}

// Waits for the mapping of a top-level window named name; false after 20 seconds.
bool WaitForMapped(Display* display, const std::string& name)
{
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        // Events that Xlib has already read from the socket would not wake poll, so its queue is
        // emptied before each wait.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && IsNamed(display, event.xmap.window, name))
                return true;
        }
        // Worked out anew on each turn, so that other windows' events do not stretch the limit:
        // after 5 seconds, poll gets at most 15000 ms.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd fd { ConnectionNumber(display), POLLIN, 0 };
        poll(&fd, 1, static_cast<int>(left));
    }
}

} // namespace

bool CanDropCaches()
{
    return access("/proc/sys/vm/drop_caches", W_OK) == 0;
}

void SetDropCaches(bool drop)
{
    dropCaches = drop;
}

ProcessRun RunCold(const Command& command)
{
    if (command.Prepare)
        command.Prepare();
    Display* display = command.MappedWindow.empty() ? nullptr : TheDisplay();
    if (display) {
        // Mappings must be asked for before the program starts, or a quick window could be missed.
        // XSync then throws away events left from earlier runs, whose windows bore the same title.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, True);
    }
    // Comes after Prepare, which may have brought files back into the cache.
    DropCaches();
    const auto start = Clock::now();
    const pid_t pid = Spawn(command);
    bool mapped = true;
    if (display)
        mapped = WaitForMapped(display, command.MappedWindow);
    // Taken before the SIGTERM, so that closing down is not timed; a run without a window gets its
    // end after wait4 instead.
    auto end = Clock::now();
    if (display)
        kill(pid, SIGTERM);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!display)
        end = Clock::now();
    // A window program is ended by the signal, so its exit status says nothing and the mapping
    // decides.
    const bool ended = display ? mapped : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ended)
        throw std::runtime_error(command.Argv[0] + " " + command.Argv[1] + " failed");
    return { std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss };
}

std::vector<std::vector<double>> RunRounds(
    const std::vector<const Command*>& commands, int rounds, long& peakKbFirst)
{
    const std::size_t n = commands.size();
    std::vector<std::vector<double>> times(n);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            // With three commands, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0. Times are stored
            // under the command's own index, so times[k][r] is command k in round r.
            const std::size_t which = (k + static_cast<std::size_t>(round)) % n;
            const ProcessRun run = RunCold(*commands[which]);
            times[which].push_back(run.Ms);
            if (which == 0)
                peakKbFirst = std::max(peakKbFirst, run.PeakKb);
        }
    }
    return times;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

PairedFigures RunPairs(const Command& a, const Command& b, int pairs)
{
    PairedFigures figures;
    // a comes first in the list, and so the peak that RunRounds keeps is a's.
    const auto times = RunRounds({ &a, &b }, pairs, figures.PeakKbA);
    figures.A = Median(times[0]);
    figures.B = Median(times[1]);
    return figures;
}
