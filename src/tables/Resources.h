#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

/// The baked assets: PREFIX/share/mirvo/assets beside an installed program in PREFIX/bin, when that folder
/// exists, and otherwise the build's own folder, so that the game runs from any working folder either way.
std::filesystem::path bakedAssetsDirectory();

/// Where named data files are looked for. A name such as "data/data_98.xml" is looked up in each directory in
/// turn and the first that holds it wins, so a downloaded copy in the writable directory can stand before the
/// packaged one. Until a host or the server says otherwise, the one directory is the baked assets. Safe to use
/// from any thread.
void setResourceDirectories(std::vector<std::filesystem::path> directories);
std::vector<std::filesystem::path> resourceDirectories();

/// The path of the named file: an absolute name as it stands, otherwise the first directory holding it, or the
/// name below the first directory when none does.
std::filesystem::path resolveResource(std::string_view name);

/// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

} // namespace mirvo
