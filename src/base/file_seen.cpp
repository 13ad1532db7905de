/*
 * Takes a file's identity and length from an open descriptor or a name; both go through one
 * conversion, so their results can be compared with each other.
 */
#include "base/file_seen.h"

#include "base/run_error.h"

#include <cerrno>
#include <sys/stat.h>

FileSeen SeenOf(const struct stat& st)
{
    return { true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size) };
}

FileSeen SeenOf(int fd)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        ThrowIoError(errno);
    return SeenOf(st);
}

FileSeen SeenAt(const std::string& name)
{
    struct stat st { };
    if (::stat(name.c_str(), &st) != 0)
        ThrowIoError(errno);
    return SeenOf(st);
}
