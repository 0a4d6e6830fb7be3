#pragma once

#include "tables/Value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo {

/// Parses an XML property list (dict, array, string, integer, real, true, false, date and data as text).
/// Nullopt when the text is no property list.
std::optional<Value> parsePropertyList(std::string_view text);

/// Reads a property-list file whose top level is a dictionary. A missing or unreadable file, or one that is
/// no dictionary, reads as an empty map.
ValueMap readPropertyListFile(const std::filesystem::path& path);

/// Writes the value as an XML property list.
std::string formatPropertyList(const Value& value);

/// Writes through a temporary file beside the target, synced and then renamed over it. False on any failure,
/// in which case the old file is untouched.
bool writePropertyListFile(const Value& value, const std::filesystem::path& path);

} // namespace mirvo
