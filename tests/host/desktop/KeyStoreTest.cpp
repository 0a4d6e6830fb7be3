/*
 * Checks how passwords are kept on the desktop, in two layers. SealedFileStore is tested for
 * itself, with its files, their permissions and the loss of its key. openKeyStore is tested for
 * its choice between that file and the desktop's own service, which is recorded in the profile at
 * the first opening and honoured afterwards. Probes that simply answer yes or no take the place of
 * a real desktop, and inner scopes close a store so that the next one has to start from disk.
 */
#include "host/desktop/KeyStore.h"
#include "host/desktop/SealedFileStore.h"

#include "tables/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace mirvo::desktop {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Returns the permission bits alone, without the file type. The struct starts zeroed, so a missing
// file gives 0 and fails the comparison with 0600.
unsigned mode(const std::filesystem::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 0777;
}

// Gives a reason along with its refusal, because openKeyStore is expected to pass that text on in
// its error.
const KeyStoreProbe kNoDesktopStore = [](std::string& why) {
    why = "no session bus";
    return false;
};
const KeyStoreProbe kDesktopStore = [](std::string&) { return true; };
const SecretServiceStore::Unreachable kIgnore = [](const std::string&) {};

TEST(SealedFileStore, KeepsSecretsAcrossRunsInOwnerOnlyFilesThatDoNotShowThem) {
    const test::TemporaryDirectory profile;
    {
        SealedFileStore store(profile.path());
        EXPECT_FALSE(store.read("password"));
        ASSERT_TRUE(store.write("password", "hunter2-秘密"));
        ASSERT_TRUE(store.write("input_password_one", "first"));
        ASSERT_TRUE(store.erase("input_password_one"));
        // Erasing a name that was never stored counts as success.
        EXPECT_TRUE(store.erase("never kept"));
    }
    SealedFileStore store(profile.path());
    EXPECT_EQ(store.read("password"), "hunter2-秘密");
    EXPECT_FALSE(store.read("input_password_one"));

    // The key file is searched as well: neither file may show the password in the clear.
    for (const auto& file : {SealedFileStore::secretsFile(profile.path()), SealedFileStore::keyFile(profile.path())}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(mode(file), 0600u);
        EXPECT_EQ(contents(file).find("hunter2"), std::string::npos);
    }
}

TEST(SealedFileStore, SetsAsideSecretsThatItsKeyCannotOpen) {
    const test::TemporaryDirectory profile;
    {
        SealedFileStore store(profile.path());
        ASSERT_TRUE(store.write("password", "old"));
    }
    const std::string sealed = contents(SealedFileStore::secretsFile(profile.path()));
    // Without its key the sealed file cannot be opened, yet the next store must still start, read
    // nothing and accept new passwords.
    std::filesystem::remove(SealedFileStore::keyFile(profile.path()));

    SealedFileStore store(profile.path());
    EXPECT_FALSE(store.read("password"));
    ASSERT_TRUE(store.write("password", "new"));
    // A fresh instance reads the new password, so the replacement key was written to disk too.
    EXPECT_EQ(SealedFileStore(profile.path()).read("password"), "new");

    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(profile.path())) {
        if (entry.path().filename().string().starts_with("passwords.sealed.damaged-")) {
            // The old file is moved aside byte for byte, not deleted, and later openings do not
            // set aside another.
            EXPECT_EQ(contents(entry.path()), sealed);
            ++setAside;
        }
    }
    EXPECT_EQ(setAside, 1);
}

TEST(KeyStore, ANewProfileWithoutADesktopStoreUsesTheSealedFileFromThenOn) {
    const test::TemporaryDirectory profile;
    {
        KeyStore opened = openKeyStore(profile.path(), kNoDesktopStore, kIgnore);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(opened.kind, KeyStore::Kind::SealedFile);
        ASSERT_TRUE(opened.store->write("password", "pw"));
    }
    // Even once the desktop offers a store, the passwords stay where they are.
    KeyStore opened = openKeyStore(profile.path(), kDesktopStore, kIgnore);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.kind, KeyStore::Kind::SealedFile);
    EXPECT_EQ(opened.store->read("password"), "pw");
}

TEST(KeyStore, AProfileWhoseDesktopStoreIsGoneDoesNotStart) {
    const test::TemporaryDirectory profile;
    {
        // Nothing is written here; opening alone is enough to bind the profile to the desktop's
        // store.
        const KeyStore opened = openKeyStore(profile.path(), kDesktopStore, kIgnore);
        ASSERT_TRUE(opened.store);
        EXPECT_EQ(opened.kind, KeyStore::Kind::SecretService);
    }
    const KeyStore opened = openKeyStore(profile.path(), kNoDesktopStore, kIgnore);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("no session bus"), std::string::npos) << opened.error;
    // Falling back to a sealed file would hide the passwords already kept in the other store, so
    // none may be created.
    EXPECT_FALSE(std::filesystem::exists(SealedFileStore::secretsFile(profile.path())));

    // The profile's choice is kept in this file. A word it does not know is an error, even while
    // the desktop could offer a store.
    profile.write("keystore", "floppy disk\n");
    const KeyStore unknown = openKeyStore(profile.path(), kDesktopStore, kIgnore);
    EXPECT_FALSE(unknown.store);
    EXPECT_FALSE(unknown.error.empty());
}

} // namespace
} // namespace mirvo::desktop
