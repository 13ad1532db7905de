#include "base/charsets.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// A name is only letters, digits and "-_.:": a suffix such as "//IGNORE", or a path, is never
// handed on from a file.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == ':';
    });
}

} // namespace

CharsetDecoder::~CharsetDecoder()
{
    if (converter_ && converter_ != NoConverter)
        iconv_close(static_cast<iconv_t>(converter_));
}

void CharsetDecoder::Use(std::string_view charset)
{
    if (converter_ && charset_ == charset)
        return;
    if (converter_ && converter_ != NoConverter)
        iconv_close(static_cast<iconv_t>(converter_));
    charset_.assign(charset);
    converter_ = IsPlainName(charset) ? iconv_open("UTF-8", charset_.c_str()) : NoConverter;
}

bool CharsetDecoder::ToUtf8(std::string_view charset, std::string_view bytes, std::string& utf8)
{
    Use(charset);
    if (converter_ == NoConverter)
        return false;
    const auto converter = static_cast<iconv_t>(converter_);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    utf8.clear();
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char chunk[512];
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        utf8.append(chunk, static_cast<std::size_t>(out - chunk));
        // A byte that starts no character of the charset, or a character cut at the end.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            utf8 += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
    }
    // What a shifting charset (ISO-2022-JP) still holds.
    char* out = chunk;
    std::size_t outLeft = sizeof chunk;
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    utf8.append(chunk, static_cast<std::size_t>(out - chunk));
    return true;
}
