#pragma once

#include "game/model/GameEnums.h"

#include <ctime>

namespace mirvo {

/// The kind of competition session held on the day of a server time, in the device's own time zone: the
/// red-envelope session on Saturdays, the ticket session on every other day.
inline FDType competitionKindOn(int serverTime) {
    constexpr int kSaturday = 6;
    const auto seconds = static_cast<std::time_t>(serverTime);
    std::tm day{};
    ::localtime_r(&seconds, &day);
    return day.tm_wday == kSaturday ? FD_HONGBAO : FD_JIANGQUAN;
}

} // namespace mirvo
