#include "game/screens/growth/GrowthRoad.h"

#include "game/model/DataManagement.h"

#include <array>

namespace mirvo {
namespace {

constexpr std::array<const char*, kSchools> kSchoolNames = {
    "ET幼儿园",   "火星小学",   "金星附中",   "木星技校",   "粒子大学",
    "篮球星会所", "流星环视所", "星际研究所", "大宇宙学院", "宙外空间",
};

} // namespace

std::string schoolName(int school) {
    return school >= 1 && school <= kSchools ? kSchoolNames[static_cast<std::size_t>(school - 1)] : "";
}

bool isSchoolOpen(int school) {
    const int reached = DataManagement::getInstance()->getCurBigLevel();
    // The store reports no current school once the whole road is passed; every school is open then.
    return reached == 0 || school <= reached;
}

int starsOf(int levelId) {
    const auto& levels = DataManagement::getInstance()->getUserInfo()._OwnInformation.m_mapPveLevel;
    const auto found = levels.find(levelId);
    return found == levels.end() || found->second.empty() ? 0 : found->second.front();
}

} // namespace mirvo
