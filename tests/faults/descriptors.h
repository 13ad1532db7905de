#pragma once

#include <filesystem>

// The file descriptors this process holds open: a command that stops on an error must close
// what it opened.
inline long OpenDescriptors()
{
    namespace fs = std::filesystem;
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}
