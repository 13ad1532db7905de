/*
 * Writes a whole buffer to a descriptor, dropping from its front what each write took, until
 * nothing is left.
 */
#include "base/write_all.h"

#include "base/run_error.h"
#include "base/unique_fd.h"

#include <cerrno>
#include <unistd.h>

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = RetryInterrupted([&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (put < 0)
            ThrowIoError(errno);
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}
