/*
 * Passes secrets to the desktop's key store through libsecret's blocking calls, so each call waits
 * for the answer. Entries are found by two attributes, the profile's path and the secret's name,
 * under one shared schema. When libsecret reports an error, write, read and erase tell the owner
 * through m_unreachable before they return their failure value.
 */
#include "host/desktop/SecretServiceStore.h"

#include "engine/Log.h"

#include <libsecret/secret.h>

namespace mirvo::desktop {
namespace {

const SecretSchema* schema() {
    // Built once and kept for the life of the process. The attributes left zeroed after the second
    // one end the list for libsecret.
    static const SecretSchema instance = [] {
        SecretSchema made{};
        made.name = "org.mirvo.Password";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &instance;
}

/// Takes the error's message and frees it.
std::string describe(GError* error) {
    std::string text = error && error->message ? error->message : "no answer";
    // Clears only the local copy of the pointer, so a caller must not use its own error after this
    // call.
    g_clear_error(&error);
    return text;
}

} // namespace

// The path's text is part of each lookup, so a profile has to be given in the same spelling every
// time to find its entries. The callback must not be empty, as it is called without a check.
SecretServiceStore::SecretServiceStore(const std::filesystem::path& profile, Unreachable unreachable)
    : m_profile(profile.string()), m_unreachable(std::move(unreachable)) {}

bool SecretServiceStore::reachable(std::string& why) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "profile", "", "name", "", nullptr);
    secret_password_free(found);
    // An entry that is not found still counts as an answer; only an error means the key store
    // cannot be used.
    if (error) {
        why = describe(error);
        return false;
    }
    return true;
}

bool SecretServiceStore::write(std::string_view name, std::string_view secret) {
    const std::string key(name);
    const std::string text(secret);
    const std::string label = "Mirvo: " + key;
    GError* error = nullptr;
    // Storing under the same profile and name replaces the earlier secret.
    const bool stored =
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr, &error,
                                   "profile", m_profile.c_str(), "name", key.c_str(), nullptr);
    if (error) {
        m_unreachable(describe(error));
        return false;
    }
    return stored;
}

std::optional<std::string> SecretServiceStore::read(std::string_view name) {
    const std::string key(name);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "profile", m_profile.c_str(), "name",
                                               key.c_str(), nullptr);
    if (error) {
        m_unreachable(describe(error));
        return std::nullopt;
    }
    // Nothing kept under this name. The caller gets the same empty result as after an error, but
    // m_unreachable is not called.
    if (!found) {
        return std::nullopt;
    }
    std::string secret(found);
    secret_password_free(found);
    return secret;
}

bool SecretServiceStore::erase(std::string_view name) {
    const std::string key(name);
    GError* error = nullptr;
    // The call's own result tells whether something was removed. It is left aside, so erasing an
    // unknown name succeeds.
    secret_password_clear_sync(schema(), nullptr, &error, "profile", m_profile.c_str(), "name", key.c_str(), nullptr);
    if (error) {
        m_unreachable(describe(error));
        return false;
    }
    return true;
}

} // namespace mirvo::desktop
