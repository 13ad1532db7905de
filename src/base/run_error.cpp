/*
 * Maps operating-system error numbers to short messages and throws them as RunError; several
 * numbers share one message.
 */
#include "base/run_error.h"

#include <cerrno>

void ThrowRangeError()
{
    throw RunError("Range check error");
}

std::string IoErrorMessage(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return "File access denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Disk full";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case ENAMETOOLONG:
    case EILSEQ:
        return "Invalid filename";
    default:
        // Other numbers stay visible: EIO, which is 5 on Linux, gives "I/O error 5".
        return "I/O error " + std::to_string(err);
    }
}

void ThrowIoError(int err)
{
    throw RunError(IoErrorMessage(err));
}
