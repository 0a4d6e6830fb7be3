#pragma once

#include "server/Rewards.h"

#include <cstdint>
#include <vector>

namespace mirvo::server {

struct Server;

/// Level ids are the school × this + the level's number inside its school, from 1.
inline constexpr std::uint32_t kSchoolBase = 10000;

} // namespace mirvo::server
