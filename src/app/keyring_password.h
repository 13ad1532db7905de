#pragma once

#include <optional>
#include <string>

struct ServerAccount;

// The server password the window kept in the desktop's keyring for the account's address and
// user. Nothing when it kept none or no keyring answers: the caller then asks on the terminal.
// The caller erases the password once used (WipeText).
std::optional<std::string> ServerPasswordFromKeyring(const ServerAccount& account);
