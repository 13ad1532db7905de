/*
 * Throws when an export's target ends like a book or is the open book's file.
 */
#include "exchange/export_target.h"

#include "base/run_error.h"

#include <strings.h>
#include <sys/stat.h>

namespace {

bool NamesABook(const std::string& target)
{
    // The size test comes first, or a shorter name would put the pointer before its start.
    return target.size() >= 4 && strcasecmp(target.c_str() + target.size() - 4, ".pab") == 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    // Device and inode match through links too; a target not yet there fails stat and passes as
    // different.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

void RefuseBookAsTarget(const BookState& state, const std::string& target, const char* message)
{
    if (NamesABook(target) || SameFile(target, state.BookFileName))
        throw RunError(message);
}
