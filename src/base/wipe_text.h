#pragma once

#include <string>

// Overwrites every byte text holds, a password no longer needed, and empties it: the memory it
// gives back then keeps no copy of the password.
void WipeText(std::string& text);

// Wipes text when it goes out of scope, on every way out.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text)
        : text_(text)
    {
    }
    ~WipeOnExit() { WipeText(text_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& text_;
};

// Appends c to text, a password being read; where text must grow, the bytes it leaves behind
// are wiped first.
void AppendSecret(std::string& text, char c);
