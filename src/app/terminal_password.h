#pragma once

#include <optional>
#include <string>

// The first line of standard input, without its line end.
std::string PasswordFromStandardInput();

// Asks on the controlling terminal with the echo off; nothing when there is no terminal.
std::optional<std::string> PasswordFromTerminal();
