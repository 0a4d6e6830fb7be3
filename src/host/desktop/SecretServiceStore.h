#pragma once

#include "engine/Backend.h"

#include <filesystem>
#include <functional>
#include <string>

namespace mirvo::desktop {

/// Keeps secrets in the desktop's key store, through libsecret, each under the profile's folder and its name.
class SecretServiceStore final : public CredentialStore {
public:
    /// Called when the key store stops answering; the game must not go on as if nothing had been kept.
    using Unreachable = std::function<void(const std::string& why)>;

    SecretServiceStore(const std::filesystem::path& profile, Unreachable unreachable);

    /// Whether the desktop has a key store that answers; `why` says what went wrong when not.
    static bool reachable(std::string& why);

    bool write(std::string_view name, std::string_view secret) override;
    std::optional<std::string> read(std::string_view name) override;
    bool erase(std::string_view name) override;

private:
    std::string m_profile;
    Unreachable m_unreachable;
};

} // namespace mirvo::desktop
