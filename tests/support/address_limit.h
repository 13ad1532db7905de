#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs what in a forked child whose address space may grow by extra bytes beyond what it holds,
// and returns "done N" or the message of what it threw and " N", N what count returned after.
// The child writes through a buffer of its own: after a failed allocation nothing is allocated.
inline std::string UnderAddressLimit(
    std::size_t extra, const std::function<void()>& what, const std::function<int()>& count)
{
    int report[2];
    if (pipe(report) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        long pages = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        if (!statm || fscanf(statm, "%ld", &pages) != 1)
            _exit(2);
        fclose(statm);
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extra;
        const rlimit space { limit, limit };
        if (setrlimit(RLIMIT_AS, &space) != 0)
            _exit(2);
        char line[128];
        int n = 0;
        try {
            what();
            n = snprintf(line, sizeof line, "done %d", count());
        } catch (const std::exception& e) {
            n = snprintf(line, sizeof line, "%s %d", e.what(), count());
        }
        _exit(write(report[1], line, static_cast<std::size_t>(n)) == n ? 0 : 2);
    }
    close(report[1]);
    char line[128] = {};
    const ssize_t got = read(report[0], line, sizeof line - 1);
    close(report[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
        return "the child failed";
    return line;
}
