#include "base/wipe_text.h"

#include <cstring>

void WipeText(std::string& text)
{
    // explicit_bzero: a plain memset before the memory is given back may be left out by the
    // compiler.
    ::explicit_bzero(text.data(), text.capacity());
    text.clear();
}

void AppendSecret(std::string& text, char c)
{
    if (text.size() == text.capacity()) {
        std::string bigger;
        bigger.reserve(2 * text.capacity() + 16);
        bigger = text;
        WipeText(text);
        text.swap(bigger);
    }
    text += c;
}
