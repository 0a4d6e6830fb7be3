// The growth road: the size of each school in the level table, where a school starts on the whole road, and the
// school the player has reached.

#include "game/model/DataManagement.h"

#include <spdlog/spdlog.h>

namespace mirvo {

namespace {

constexpr int kSchoolBase = 10000;
constexpr int kSchools = 10;

} // namespace

int DataManagement::schoolLevelCount(int school) const {
    const auto found = TimuList.find(std::to_string(school));
    return found == TimuList.end() ? 0 : static_cast<int>(found->second.asMap().size());
}

int DataManagement::GetTimuSize() const {
    return schoolLevelCount(_pveLevelBase / kSchoolBase);
}

void DataManagement::setTotalTimuSize(int school) {
    int levels = 0;
    for (int earlier = 1; earlier < school; ++earlier) {
        levels += schoolLevelCount(earlier);
    }
    PvePassLevel = levels;
    spdlog::debug("levels before school {}: {}", school, levels);
}

int DataManagement::getCurBigLevel() {
    const auto passed = static_cast<int>(_userData._OwnInformation.m_mapPveLevel.size());
    spdlog::debug("growth-road levels passed: {}", passed);
    if (_bigLevelVec.size() < kSchools) {
        int total = 0;
        for (int school = 1; school <= kSchools; ++school) {
            total += schoolLevelCount(school);
            _bigLevelVec.push_back(total);
            spdlog::debug("school {} has {} levels", school, schoolLevelCount(school));
        }
    }
    for (int school = 1; school <= kSchools; ++school) {
        if (passed < _bigLevelVec[static_cast<std::size_t>(school - 1)]) {
            return school;
        }
    }
    return 0;
}

} // namespace mirvo
