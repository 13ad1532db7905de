/*
 * Closes descriptors, quietly in Reset and with a thrown error in Close.
 */
#include "base/unique_fd.h"

#include "base/run_error.h"

#include <unistd.h>

void UniqueFd::Reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

void UniqueFd::Close()
{
    // Released first, so the destructor does not close it again after a failure.
    if (::close(Release()) != 0)
        ThrowIoError(errno);
}
