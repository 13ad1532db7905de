#pragma once

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs what in a child process that, when the tests run as root, first drops to the unprivileged
// user "nobody", so that file permissions really apply. Returns what the child returned.
inline std::string RunUnprivileged(const std::function<std::string()>& what)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            result = "could not drop privileges";
        else
            result = what();
        (void)!write(fds[1], result.data(), result.size());
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}
