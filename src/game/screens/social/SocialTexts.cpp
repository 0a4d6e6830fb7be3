#include "game/screens/social/SocialTexts.h"

#include "game/kit/PlayerPictures.h"

#include <algorithm>
#include <ctime>

namespace mirvo {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::uint32_t kLevelsPerSchool = 10000;

/// The local calendar date of a time, as a count of days that grows by one each midnight.
std::int64_t localDayNumber(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    // Noon of that date in UTC, counted in days: months and years of any length come out right.
    std::tm noon{};
    noon.tm_year = local.tm_year;
    noon.tm_mon = local.tm_mon;
    noon.tm_mday = local.tm_mday;
    noon.tm_hour = 12;
    return static_cast<std::int64_t>(timegm(&noon)) / kSecondsPerDay;
}

} // namespace

std::string MailTime(int sentDate, int serverTime) {
    if (serverTime == 0) {
        return "未知";
    }
    const std::int64_t days = localDayNumber(serverTime) - localDayNumber(sentDate);
    return days == 0 ? "今天" : std::to_string(days) + "天前";
}

std::string vipTimeText(std::int64_t remaining) {
    const std::int64_t days = remaining / kSecondsPerDay;
    const std::int64_t hours = remaining / kSecondsPerHour - 24 * days;
    if (days >= 99) {
        return std::to_string(days) + "天";
    }
    if (days >= 1) {
        return std::to_string(days) + "天" + std::to_string(hours) + "时";
    }
    std::int64_t wholeHours = remaining / kSecondsPerHour;
    if (wholeHours < 1) {
        return "1小时";
    }
    // Rounded up from half a minute past the hour.
    if (remaining % kSecondsPerHour >= 30) {
        ++wholeHours;
    }
    return wholeHours == 24 ? "1天" : std::to_string(wholeHours) + "小时";
}

std::string growthRoadText(std::uint32_t level) {
    if (level == 0) {
        return "还未闯";
    }
    return TonguoAllchengzhangGetString(static_cast<int>(level / kLevelsPerSchool)) +
           std::to_string(level % kLevelsPerSchool);
}

std::string winRateText(std::uint32_t wins, std::uint32_t games) {
    if (games == 0) {
        return "0";
    }
    const float rate = static_cast<float>(wins) / static_cast<float>(games) * 100.0f;
    return std::to_string(static_cast<int>(rate));
}

int nationalShareNumber(std::int64_t rank, int listed) {
    // A list shorter than a full one holds every player, so the share is counted from them.
    if (listed < kFullNationalList && rank >= 1 && rank <= listed) {
        return static_cast<int>((listed - rank) * 100 / listed);
    }
    if (rank > 1'000'000) {
        return 1;
    }
    if (rank < 10'000) {
        return 99;
    }
    return static_cast<int>((1'000'000 - rank) / 10'000);
}

int streakShareNumber(std::int64_t streak, std::int64_t lastListed) {
    return streak < lastListed ? static_cast<int>(std::min<std::int64_t>(streak + 88, 98)) : 99;
}

float rankDigitScale(std::int64_t number) {
    if (number < 100) {
        return 1.0f;
    }
    if (number < 1'000) {
        return 2.0f / 3.0f;
    }
    if (number < 10'000) {
        return 0.5f;
    }
    if (number < 100'000) {
        return 0.4f;
    }
    if (number < 1'000'000) {
        return 1.0f / 3.0f;
    }
    return 1.0f / 7.0f;
}

} // namespace mirvo
