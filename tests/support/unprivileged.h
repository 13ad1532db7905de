#pragma once

#include "support/in_child.h"

#include <functional>
#include <string>
#include <unistd.h>

// Runs what in a child process that, when the tests run as root, first drops to the unprivileged
// user "nobody", so that file permissions really apply. Returns what the child returned.
inline std::string RunUnprivileged(const std::function<std::string()>& what)
{
    return SaidInChild([&]() -> std::string {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return "could not drop privileges";
        return what();
    });
}
