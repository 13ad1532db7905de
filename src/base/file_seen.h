#pragma once

#include <cstdint>
#include <string>

// A file as this program last saw it: which file (device and inode) and how long. A file put in
// its place by a rename, or grown or cut by another program, no longer matches.
struct FileSeen {
    bool Known = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    bool operator==(const FileSeen&) const = default;
};

struct stat;

FileSeen SeenOf(int fd);
// The file a status was taken of.
FileSeen SeenOf(const struct stat& st);
// The file name names now, following links; errors throw RunError.
FileSeen SeenAt(const std::string& name);
