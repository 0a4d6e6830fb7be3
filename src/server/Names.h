#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirvo::server {

struct GameData;

/// The name form's box takes five characters of three bytes.
inline constexpr std::size_t kMaxNicknameBytes = 15;

/// Whether the bytes are well-formed UTF-8 without control characters.
bool isCleanText(std::string_view text);

/// Why a nickname cannot be taken, or nothing when it can.
std::optional<std::string> nicknameProblem(const GameData& data, std::string_view nickname);

} // namespace mirvo::server
