#pragma once

#include <exception>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs what in a forked child, so that what it changes of the process (its user, a system call
// filter) ends with it. Returns what the child returned, or the message of what it threw.
inline std::string SaidInChild(const std::function<std::string()>& what)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string said;
        try {
            said = what();
        } catch (const std::exception& e) {
            said = e.what();
        }
        (void)!write(fds[1], said.data(), said.size());
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char chunk[256];
    ssize_t got;
    while ((got = read(fds[0], chunk, sizeof chunk)) > 0)
        said.append(chunk, static_cast<std::size_t>(got));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return said;
}
