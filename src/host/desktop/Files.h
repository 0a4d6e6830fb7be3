#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo::desktop {

/// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

/// Writes through a temporary file beside the target, synced and renamed over it, readable by the owner only.
/// False on any failure, in which case the old file is untouched.
bool writePrivateFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace mirvo::desktop
