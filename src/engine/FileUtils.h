#pragma once

#include "engine/Singleton.h"
#include "tables/Value.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

/// Finds and reads the game's files. A relative name is looked up in the writable data folder first, so that
/// downloaded files replace packaged ones, and then in the baked assets folder. Reading is safe from any thread.
class FileUtils : public Singleton<FileUtils> {
public:
    FileUtils();

    /// The folder the game writes to; created when missing.
    void setWritablePath(const std::filesystem::path& folder);
    std::filesystem::path writablePath() const;
    void setAssetsPath(const std::filesystem::path& folder);
    std::filesystem::path assetsPath() const;

    /// The file that `name` stands for, or an empty path when there is none. An absolute name stands for itself.
    std::filesystem::path fullPath(std::string_view name) const;
    bool exists(std::string_view name) const;

    /// The whole file, or nullopt when it cannot be found or read.
    std::optional<std::vector<std::byte>> readBytes(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;

    /// Writes a file in the writable folder (or at an absolute path) through a temporary file and a rename.
    bool writeText(std::string_view name, std::string_view text) const;

    /// A property-list dictionary; empty when missing or broken.
    ValueMap readDictionary(std::string_view name) const;
    bool writeDictionary(const ValueMap& dictionary, std::string_view name) const;

private:
    std::filesystem::path writeTarget(std::string_view name) const;

    mutable std::mutex m_guard;
    std::filesystem::path m_writable;
    std::filesystem::path m_assets;
};

} // namespace mirvo
