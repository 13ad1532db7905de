#include "keyring/keyring.h"

#include <libsecret/secret.h>

#include <cstring>

namespace {

// Entries are found by these attributes alone, so that the schema's name may change.
const SecretSchema* ServerSchema()
{
    static const SecretSchema schema = { "org.quibro.rubrica.Server", SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            { "url", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "user", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return &schema;
}

// Throws KeyringUnavailable when the call failed, with the service's own reason.
void Check(GError* error)
{
    if (!error)
        return;
    const std::string reason = error->message;
    g_error_free(error);
    throw KeyringUnavailable(reason);
}

class SecretServiceKeyring : public Keyring {
public:
    std::optional<std::string> Read(const KeyringAccount& account) override
    {
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(ServerSchema(), nullptr, &error, "url",
            account.Url.c_str(), "user", account.User.c_str(), nullptr);
        Check(error);
        if (!found)
            return std::nullopt;
        std::string password = found;
        secret_password_free(found); // libsecret clears its copy
        return password;
    }

    void Store(const KeyringAccount& account, const std::string& password) override
    {
        const std::string label = "Quibro rubrica: " + account.User + " su " + account.Url;
        GError* error = nullptr;
        secret_password_store_sync(ServerSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
            nullptr, &error, "url", account.Url.c_str(), "user", account.User.c_str(), nullptr);
        Check(error);
    }

    void Delete(const KeyringAccount& account) override
    {
        GError* error = nullptr;
        secret_password_clear_sync(ServerSchema(), nullptr, &error, "url", account.Url.c_str(), "user",
            account.User.c_str(), nullptr);
        Check(error);
    }
};

} // namespace

KeyringUnavailable::KeyringUnavailable(const std::string& reason)
    : RunError("Portachiavi del desktop non raggiungibile (" + reason
        + "): la password del server va scritta a ogni sincronizzazione")
{
}

std::unique_ptr<Keyring> MakeDesktopKeyring()
{
    return std::make_unique<SecretServiceKeyring>();
}

void EraseSecret(std::string& secret)
{
    // Not a plain memset, which the compiler may drop as a store nobody reads again.
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}
