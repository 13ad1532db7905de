/*
 * Pauses the calling command at a named point by a blocking one-byte read.
 */
#include "base/test_hold.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void TestHold(const char* point)
{
    const char* hold = std::getenv("QUIBRO_TEST_HOLD");
    const std::size_t n = std::strlen(point);
    // With "written=/tmp/f" and point "written", n is 7, hold[7] is '=' and the path starts at 8.
    if (!hold || std::strncmp(hold, point, n) != 0 || hold[n] != '=')
        return;
    const int fd = ::open(hold + n + 1, O_RDONLY | O_CLOEXEC);
    char byte = 0;
    if (fd >= 0) {
        (void)!::read(fd, &byte, 1);
        ::close(fd);
    }
}
