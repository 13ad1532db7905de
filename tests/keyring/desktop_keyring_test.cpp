// The desktop's keyring for real: a GNOME Keyring on a session bus of the test's own
// (with_keyring.sh), or none at all.
#include "app/keyring_password.h"
#include "keyring/keyring.h"
#include "sync/server_sync.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>

namespace {

// Only on the bus with_keyring.sh makes, never in the keyring of whoever runs the test.
bool OnTestBus()
{
    const char* bus = std::getenv("QUIBRO_KEYRING_BUS");
    // The null test comes first, since a std::string cannot be made from a null pointer.
    return bus && std::string(bus) == "1";
}

// Shared by the tests, so each one deletes what it stored: the first read of the next expects
// nothing there.
const KeyringAccount Anna { "https://cloud.example.org/remote.php/dav", "anna" };

TEST(DesktopKeyring, StoresReadsAndDeletesOneAccountsPassword)
{
    if (!OnTestBus())
        GTEST_SKIP() << "run through with_keyring.sh";
    const std::unique_ptr<Keyring> keyring = MakeDesktopKeyring();
    EXPECT_EQ(keyring->Read(Anna), std::nullopt);
    keyring->Store(Anna, "primà-password");
    EXPECT_EQ(keyring->Read(Anna), "primà-password");
    // Storing again replaces the password; the single Delete below must then leave no older one to
    // be read.
    keyring->Store(Anna, "seconda");
    EXPECT_EQ(keyring->Read(Anna), "seconda");
    keyring->Delete(Anna);
    EXPECT_EQ(keyring->Read(Anna), std::nullopt);
    keyring->Delete(Anna); // already gone: no error
}

TEST(DesktopKeyring, AccountsDifferingInUserOrAddressAreApart)
{
    if (!OnTestBus())
        GTEST_SKIP() << "run through with_keyring.sh";
    const std::unique_ptr<Keyring> keyring = MakeDesktopKeyring();
    const KeyringAccount mario { Anna.Url, "mario" };
    // Same host and user with a shorter path, so only a comparison of the whole address keeps the
    // two apart.
    const KeyringAccount otherServer { "https://cloud.example.org/", "anna" };
    keyring->Store(Anna, "di-anna");
    keyring->Store(mario, "di-mario");
    EXPECT_EQ(keyring->Read(otherServer), std::nullopt);
    keyring->Delete(mario);
    EXPECT_EQ(keyring->Read(Anna), "di-anna");
    EXPECT_EQ(keyring->Read(mario), std::nullopt);
    keyring->Delete(Anna);
}

// Another program's entry with the same attributes is neither read nor deleted.
TEST(DesktopKeyring, AnotherProgramsEntryIsLeftAlone)
{
    if (!OnTestBus())
        GTEST_SKIP() << "run through with_keyring.sh";
    // The attributes have the names and values used for Anna below, so the schema name is what
    // tells this entry from the program's own. SECRET_SCHEMA_NONE makes libsecret match on that
    // name too. The null attribute ends the list.
    static const SecretSchema other = { "org.example.OtherProgram", SECRET_SCHEMA_NONE,
        {
            { "url", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "user", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    // Copies the password before freeing it, since libsecret hands the string over to the caller.
    // No error is asked for, so a failed lookup also reads as no entry.
    const auto lookUpOther = [&]() -> std::optional<std::string> {
        gchar* found = secret_password_lookup_sync(
            &other, nullptr, nullptr, "url", Anna.Url.c_str(), "user", Anna.User.c_str(), nullptr);
        if (!found)
            return std::nullopt;
        std::string password = found;
        secret_password_free(found);
        return password;
    };
    // Asserted, because without the foreign entry the checks below would prove nothing.
    ASSERT_TRUE(secret_password_store_sync(&other, SECRET_COLLECTION_DEFAULT, "altro programma", "di-altri",
        nullptr, nullptr, "url", Anna.Url.c_str(), "user", Anna.User.c_str(), nullptr));
    const std::unique_ptr<Keyring> keyring = MakeDesktopKeyring();
    EXPECT_EQ(keyring->Read(Anna), std::nullopt);
    keyring->Delete(Anna);
    EXPECT_EQ(lookUpOther(), "di-altri");
    // With both entries present, a read must find the program's own, and storing or deleting it
    // must not touch the other.
    keyring->Store(Anna, "nostra");
    EXPECT_EQ(keyring->Read(Anna), "nostra");
    keyring->Delete(Anna);
    EXPECT_EQ(lookUpOther(), "di-altri");
    // Removed through its own schema, as the program's Delete leaves it in place.
    secret_password_clear_sync(
        &other, nullptr, nullptr, "url", Anna.Url.c_str(), "user", Anna.User.c_str(), nullptr);
}

// quibro-book finds the entry the window saved for the address and user it is given.
TEST(DesktopKeyring, TheToolReadsThePasswordTheWindowKept)
{
    if (!OnTestBus())
        GTEST_SKIP() << "run through with_keyring.sh";
    // Each call makes a new keyring object, so the password can reach the tool only through the
    // desktop's keyring, not through memory shared between objects.
    MakeDesktopKeyring()->Store(Anna, "dalla-finestra");
    EXPECT_EQ(ServerPasswordFromKeyring({ Anna.Url, Anna.User, "" }), "dalla-finestra");
    EXPECT_EQ(ServerPasswordFromKeyring({ Anna.Url, "mario", "" }), std::nullopt);
    MakeDesktopKeyring()->Delete(Anna);
}

// Run with a session bus address where nothing listens.
TEST(NoKeyring, EveryCallSaysNoKeyringAnswered)
{
    // The reverse of the condition in the tests above, so one run covers either those or this one.
    if (OnTestBus())
        GTEST_SKIP() << "run without a keyring";
    const std::unique_ptr<Keyring> keyring = MakeDesktopKeyring();
    // ADD_FAILURE does not stop the test, so the remaining calls are still tried. An exception of
    // another type passes through and fails the test.
    const auto expectUnavailable = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "no KeyringUnavailable";
        } catch (const KeyringUnavailable& e) {
            // Only the start of the message is fixed; what follows may vary, and is printed on
            // failure.
            EXPECT_TRUE(std::string(e.what()).starts_with("Portachiavi del desktop non raggiungibile"))
                << e.what();
        }
    };
    expectUnavailable([&] { keyring->Read(Anna); });
    expectUnavailable([&] { keyring->Store(Anna, "x"); });
    expectUnavailable([&] { keyring->Delete(Anna); });
    // The tool asks on the terminal instead.
    EXPECT_EQ(ServerPasswordFromKeyring({ Anna.Url, Anna.User, "" }), std::nullopt);
}

} // namespace
