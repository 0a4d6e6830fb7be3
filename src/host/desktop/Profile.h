#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mirvo::desktop {

/// The folder of one player's data, held for as long as this object lives, so that two games never write it at
/// once.
class Profile {
public:
    /// Creates the folder where needed and locks it. Nullopt, with `error` set to one line, when it cannot be
    /// created or another game holds it, which `inUse` then tells.
    static std::optional<Profile> open(const std::filesystem::path& folder, std::string& error, bool* inUse = nullptr);

    Profile(Profile&& other) noexcept;
    Profile& operator=(Profile&& other) noexcept;
    Profile(const Profile&) = delete;
    ~Profile();

    const std::filesystem::path& folder() const { return m_folder; }

private:
    Profile(std::filesystem::path folder, int lock) : m_folder(std::move(folder)), m_lock(lock) {}

    std::filesystem::path m_folder;
    int m_lock = -1;
};

} // namespace mirvo::desktop
