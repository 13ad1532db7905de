#include "app/keyring_password.h"

#include "keyring/keyring.h"
#include "sync/server_sync.h"

std::optional<std::string> ServerPasswordFromKeyring(const ServerAccount& account)
{
    try {
        return MakeDesktopKeyring()->Read({ account.Url, account.User });
    } catch (const KeyringUnavailable&) {
        return std::nullopt; // asked on the terminal instead, as without a keyring
    }
}
