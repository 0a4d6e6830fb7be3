/*
 * Finds resource files in an ordered list of folders and reads files whole. The list begins with
 * the baked folder and can be replaced at run time; a mutex guards it, and resolveResource
 * searches a copy, so no lock is held during disk access.
 */
#include "tables/Resources.h"

#include <fstream>
#include <mutex>
#include <system_error>

namespace mirvo {

namespace {

/// Where an installed program's assets lie, from the folder of the program.
constexpr std::string_view kInstalledAssets = MIRVO_INSTALLED_ASSETS;

std::filesystem::path findBakedAssets() {
    std::error_code error;
    // On Linux this link names the running program, whatever the working directory.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto installed = (program.parent_path() / kInstalledAssets).lexically_normal();
        if (std::filesystem::is_directory(installed, error)) {
            return installed;
        }
    }
    return MIRVO_ASSETS_DIR;
}

std::mutex directoriesMutex;
std::vector<std::filesystem::path> directories{bakedAssetsDirectory()};

} // namespace

std::filesystem::path bakedAssetsDirectory() {
    // The search runs once, on the first call; C++ makes other threads wait for it.
    static const std::filesystem::path found = findBakedAssets();
    return found;
}

void setResourceDirectories(std::vector<std::filesystem::path> newDirectories) {
    const std::lock_guard lock(directoriesMutex);
    directories = std::move(newDirectories);
}

std::vector<std::filesystem::path> resourceDirectories() {
    const std::lock_guard lock(directoriesMutex);
    return directories;
}

std::filesystem::path resolveResource(std::string_view name) {
    std::filesystem::path path(name);
    if (path.is_absolute()) {
        return path;
    }
    const auto searched = resourceDirectories();
    for (const auto& directory : searched) {
        std::error_code error;
        // The first folder that has the file wins, so earlier folders override later ones.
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
    // The last read falls short and fails, yet has delivered bytes: 10000 come as 8192 and then
    // 1808, which the gcount test saves.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace mirvo
