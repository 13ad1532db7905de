#pragma once

#include "keyring/keyring.h"

#include <map>
#include <utility>

// Stands in for the desktop's keyring: passwords kept in memory, or no keyring at all.
class MemoryKeyring : public Keyring {
public:
    bool answers = true;
    std::map<std::pair<std::string, std::string>, std::string> passwords; // by URL and user
    int reads = 0; // each one a blocking call to the real keyring

    std::optional<std::string> Read(const KeyringAccount& account) override
    {
        ++reads;
        Check();
        const auto found = passwords.find({ account.Url, account.User });
        if (found == passwords.end())
            return std::nullopt;
        return found->second;
    }
    void Store(const KeyringAccount& account, const std::string& password) override
    {
        Check();
        passwords[{ account.Url, account.User }] = password;
    }
    void Delete(const KeyringAccount& account) override
    {
        Check();
        passwords.erase({ account.Url, account.User });
    }

private:
    void Check() const
    {
        if (!answers)
            throw KeyringUnavailable("nessun servizio");
    }
};
