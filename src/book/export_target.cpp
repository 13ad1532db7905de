#include "book/export_target.h"

#include "base/run_error.h"

#include <strings.h>
#include <sys/stat.h>

namespace {

constexpr std::size_t NameLimit = 255;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool NamesABook(const std::string& target)
{
    return target.size() >= 4 && strcasecmp(target.c_str() + target.size() - 4, ".pab") == 0;
}

// The book is the file this program saw it as, which the command running now has found still in
// place; a book never seen is looked at now.
bool IsTheBook(const std::string& target, const BookState& state)
{
    struct stat st {
    }, book {};
    if (::stat(target.c_str(), &st) != 0)
        return false;
    if (state.Seen.Known)
        return st.st_dev == state.Seen.Device && st.st_ino == state.Seen.Inode;
    return ::stat(state.BookFileName.c_str(), &book) == 0 && st.st_dev == book.st_dev
        && st.st_ino == book.st_ino;
}

} // namespace

void RefuseBookAsTarget(const BookState& state, const std::string& target, const char* message)
{
    if (NamesABook(target) || IsTheBook(target, state))
        throw RunError(message);
}

std::string CutFileName(std::string_view chosen)
{
    std::size_t size = chosen.size();
    if (size > NameLimit) {
        size = NameLimit;
        while (size > 0 && IsContinuationByte(chosen[size]))
            --size;
    }
    return std::string(chosen.substr(0, size));
}
