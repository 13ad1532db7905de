#pragma once

#include "base/run_error.h"

#include <memory>
#include <optional>
#include <string>

// The account a server password belongs to: the address the sync uses and the user name there.
struct KeyringAccount {
    std::string Url;
    std::string User;
};

// No keyring answered (no session bus, no Secret Service): the password is asked each time.
class KeyringUnavailable : public RunError {
public:
    explicit KeyringUnavailable(const std::string& reason);
};

// Server passwords kept by the desktop's keyring, one entry per account, never in a file of ours.
// The window saves an entry and quibro-book reads the same one. Each call throws
// KeyringUnavailable when no keyring answers.
class Keyring {
public:
    virtual ~Keyring() = default;
    // Nothing when the keyring holds no password for account.
    virtual std::optional<std::string> Read(const KeyringAccount& account) = 0;
    // Replaces the account's password, if it had one.
    virtual void Store(const KeyringAccount& account, const std::string& password) = 0;
    // Takes the account's password away; an account without one is no error.
    virtual void Delete(const KeyringAccount& account) = 0;
};

// The desktop's keyring through the Secret Service (GNOME Keyring; KeePassXC or KWallet where set
// to offer it).
std::unique_ptr<Keyring> MakeDesktopKeyring();
