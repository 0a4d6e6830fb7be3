#include "tables/Resources.h"

#include <fstream>
#include <mutex>
#include <system_error>

namespace mirvo {

namespace {

std::mutex directoriesMutex;
std::vector<std::filesystem::path> directories{MIRVO_ASSETS_DIR};

} // namespace

void setResourceDirectories(std::vector<std::filesystem::path> newDirectories) {
    const std::lock_guard lock(directoriesMutex);
    directories = std::move(newDirectories);
}

std::vector<std::filesystem::path> resourceDirectories() {
    const std::lock_guard lock(directoriesMutex);
    return directories;
}

std::filesystem::path resolveResource(std::string_view name) {
    const std::filesystem::path path(name);
    if (path.is_absolute()) {
        return path;
    }
    const auto searched = resourceDirectories();
    for (const auto& directory : searched) {
        std::error_code error;
        if (std::filesystem::is_regular_file(directory / path, error)) {
            return directory / path;
        }
    }
    return searched.empty() ? path : searched.front() / path;
}

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    char block[8192];
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace mirvo
