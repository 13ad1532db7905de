#pragma once

#include <optional>
#include <string>

// The first line of standard input, without its line end; the caller wipes it after use.
std::string PasswordFromStandardInput();

// Asks on the controlling terminal with the echo off; nothing when there is no terminal. The
// caller wipes the answer after use.
std::optional<std::string> PasswordFromTerminal();
