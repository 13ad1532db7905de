#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first line of standard input, without its line end; the caller wipes it after use.
std::string PasswordFromStandardInput();

// Asks on the controlling terminal with the echo off; nothing when there is no terminal. The
// caller wipes the answer after use.
std::optional<std::string> PasswordFromTerminal(std::string_view prompt = "Password: ");

// The first line of the file, without its line end: a password kept in a file of the user's. The
// caller wipes it after use.
std::string PasswordFromFile(const std::string& name);
