#pragma once

#include "engine/Backend.h"

#include <filesystem>
#include <map>
#include <string>

namespace mirvo::desktop {

/// Keeps secrets in a file of the profile, readable by its owner only and encrypted under a random key that lies
/// in a second such file beside it. It stands in where the desktop has no key store. Anyone who can read the
/// profile can read both files, so it keeps secrets out of sight of a casual look and out of backups that take
/// one file without the other, and no more.
class SealedFileStore final : public CredentialStore {
public:
    /// Reads the secrets of the profile folder, making its key on first use. A file that cannot be opened with
    /// the key is moved aside, and the store starts empty.
    explicit SealedFileStore(std::filesystem::path folder);

    bool write(std::string_view name, std::string_view secret) override;
    std::optional<std::string> read(std::string_view name) override;
    bool erase(std::string_view name) override;

    /// The files the store uses in a profile folder.
    static std::filesystem::path secretsFile(const std::filesystem::path& folder);
    static std::filesystem::path keyFile(const std::filesystem::path& folder);

private:
    bool load();
    bool save();
    bool ensureKey();

    std::filesystem::path m_folder;
    std::string m_key; ///< empty until made or read
    std::map<std::string, std::string, std::less<>> m_secrets;
};

} // namespace mirvo::desktop
