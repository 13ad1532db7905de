/*
 * Pauses the program at a named point by a blocking read.
 */
#include "base/test_hold.h"

#include "base/unique_fd.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void TestHold(const char* point)
{
    const char* hold = std::getenv("QUIBRO_TEST_HOLD");
    const std::size_t n = std::strlen(point);
    // The '=' check keeps point "name" from matching "named=fifo"; the path starts right after it.
    if (!hold || std::strncmp(hold, point, n) != 0 || hold[n] != '=')
        return;
    const UniqueFd fd(::open(hold + n + 1, O_RDONLY | O_CLOEXEC));
    char byte = 0;
    if (fd)
        (void)!::read(fd.Get(), &byte, 1);
}
