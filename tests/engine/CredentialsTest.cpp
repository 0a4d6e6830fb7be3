/*
 * Checks that secrets go through whatever store is connected, with an in-memory map standing in
 * for the platform's. One name is read, written and erased in turn before the store is
 * disconnected, so the steps depend on their order.
 */
#include "engine/Credentials.h"

#include "engine/Backend.h"

#include <gtest/gtest.h>

#include <map>

namespace mirvo {
namespace {

class MemoryStore final : public CredentialStore {
public:
    // The transparent comparison lets read() look up a string_view without building a string.
    std::map<std::string, std::string, std::less<>> entries;
    bool write(std::string_view name, std::string_view secret) override {
        entries.insert_or_assign(std::string(name), std::string(secret));
        return true;
    }
    std::optional<std::string> read(std::string_view name) override {
        const auto found = entries.find(name);
        return found == entries.end() ? std::nullopt : std::optional(found->second);
    }
    bool erase(std::string_view name) override {
        entries.erase(std::string(name));
        return true;
    }
};

TEST(Credentials, KeepsSecretsInThePlatformStoreAndErasesThemWithTheEmptyText) {
    MemoryStore store;
    Credentials credentials;
    credentials.connect(&store);

    EXPECT_EQ(credentials.read("password"), "");
    ASSERT_TRUE(credentials.write("password", "s3cret"));
    EXPECT_EQ(credentials.read("password"), "s3cret");
    ASSERT_TRUE(credentials.write("password", ""));
    EXPECT_TRUE(store.entries.empty());

    credentials.connect(nullptr);
    // With no store to take the secret, the write reports failure instead of keeping it.
    EXPECT_FALSE(credentials.write("password", "lost"));
    EXPECT_EQ(credentials.read("password"), "");
}

} // namespace
} // namespace mirvo
