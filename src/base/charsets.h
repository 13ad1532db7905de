#pragma once

// Text in a named character set ("SHIFT_JIS", "ISO-8859-15", "WINDOWS-1251") as UTF-8, through the
// C library's iconv, which knows them all.

#include <string>
#include <string_view>

class CharsetDecoder {
public:
    CharsetDecoder() = default;
    ~CharsetDecoder();
    CharsetDecoder(const CharsetDecoder&) = delete;
    CharsetDecoder& operator=(const CharsetDecoder&) = delete;

    // bytes in charset written over utf8; a byte sequence the charset does not have becomes
    // U+FFFD. False, utf8 untouched, for a charset the C library does not know.
    bool ToUtf8(std::string_view charset, std::string_view bytes, std::string& utf8);

private:
    void Use(std::string_view charset);

    std::string charset_; // of the converter kept, as most values of a file share one
    void* converter_ = nullptr;
};
