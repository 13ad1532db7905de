#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first line of standard input, without its line end.
std::string PasswordFromStandardInput();

// Asks on the controlling terminal with the echo off; nothing when there is no terminal.
std::optional<std::string> PasswordFromTerminal(std::string_view prompt = "Password: ");

// The first line of the file, without its line end: a password kept in a file of the user's.
std::string PasswordFromFile(const std::string& name);

// Fills the text with zeros when it goes, so that a password read into it is not left in memory.
class WipedText {
public:
    WipedText() = default;
    explicit WipedText(std::string text)
        : text_(std::move(text))
    {
    }
    ~WipedText();
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    WipedText& operator=(std::string text);

    const std::string& Text() const { return text_; }

private:
    void Wipe();
    std::string text_;
};
