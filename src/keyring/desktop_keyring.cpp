/*
 * Keeps server passwords in the desktop's keyring through libsecret functions looked up at run
 * time. Each Keyring call gets the function table from Secret, which loads the library on first
 * use, passes the schema and the account's two attributes, and hands the GError to Check, which
 * turns it into KeyringUnavailable. Making the keyring loads nothing, so a missing library shows
 * only at the first Read, Store or Delete.
 */
#include "keyring/keyring.h"

#include <libsecret/secret.h>

#include <dlfcn.h>
#include <optional>

namespace {

// libsecret is loaded on first use: linked, it and the GLib libraries it needs cost every start
// of both programs about a millisecond, for a keyring few runs ever ask.
struct SecretLibrary {
    // These signatures must match the library's own, since dlsym checks no types. The variadic
    // tail takes attribute names and values in pairs, ended by a null.
    gchar* (*Lookup)(const SecretSchema*, GCancellable*, GError**, ...);
    gboolean (*Store)(
        const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*, GError**, ...);
    gboolean (*Clear)(const SecretSchema*, GCancellable*, GError**, ...);
    void (*FreePassword)(gchar*);
    void (*FreeError)(GError*);
};

template <typename Function> bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const SecretLibrary& Secret()
{
    // Initialised once, even with several threads calling. A failed load is remembered too: later
    // calls throw again without another try. The handle is never closed after a successful load,
    // because the stored pointers lead into the library.
    static const std::optional<SecretLibrary> loaded = []() -> std::optional<SecretLibrary> {
        // RTLD_NOW makes unresolved functions fail here, not in the middle of a later call;
        // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded
        // afterwards.
        void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        SecretLibrary f {};
        // The null handle is tested first, and the first missing name ends the chain. g_error_free
        // belongs to GLib, but dlsym also searches the libraries the handle depends on.
        if (!library || !Find(library, "secret_password_lookup_sync", f.Lookup)
            || !Find(library, "secret_password_store_sync", f.Store)
            || !Find(library, "secret_password_clear_sync", f.Clear)
            || !Find(library, "secret_password_free", f.FreePassword)
            || !Find(library, "g_error_free", f.FreeError))
            return std::nullopt;
        return f;
    }();
    if (!loaded)
        throw KeyringUnavailable("libsecret-1.so.0 non trovata");
    return *loaded;
}

// Entries are found by the schema's name with the attributes: another program's entry with the
// same attributes is never read nor deleted.
const SecretSchema* ServerSchema()
{
    // The entry with a null name ends the attribute list. The attribute names must match those
    // Read, Store and Delete pass.
    static const SecretSchema schema = { "org.quibro.rubrica.Server", SECRET_SCHEMA_NONE,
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
    // Copied first, because the message is freed together with the error.
    const std::string reason = error->message;
    Secret().FreeError(error);
    throw KeyringUnavailable(reason);
}

class SecretServiceKeyring : public Keyring {
public:
    std::optional<std::string> Read(const KeyringAccount& account) override
    {
        GError* error = nullptr;
        gchar* found = Secret().Lookup(ServerSchema(), nullptr, &error, "url", account.Url.c_str(), "user",
            account.User.c_str(), nullptr);
        // A null result means either a failure or no entry, so the error is checked before found
        // is.
        Check(error);
        if (!found)
            return std::nullopt;
        std::string password = found;
        Secret().FreePassword(found); // libsecret clears its copy
        return password;
    }

    void Store(const KeyringAccount& account, const std::string& password) override
    {
        // The label is only what keyring programs show; lookups go by the attributes.
        const std::string label = "Quibro rubrica: " + account.User + " su " + account.Url;
        GError* error = nullptr;
        Secret().Store(ServerSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
            &error, "url", account.Url.c_str(), "user", account.User.c_str(), nullptr);
        Check(error);
    }

    void Delete(const KeyringAccount& account) override
    {
        GError* error = nullptr;
        Secret().Clear(ServerSchema(), nullptr, &error, "url", account.Url.c_str(), "user",
            account.User.c_str(), nullptr);
        // The returned flag is false also when nothing matched, so only the error tells a failure.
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
