/*
 * Turns a growth stage, the stars and the seconds left into rates, items, stamina and gold.
 */
#include "tables/LevelRewards.h"

namespace mirvo {
namespace {

constexpr int kFourStarStamina = 2;
constexpr int kGoldPerStar = 30;
constexpr float kVipRewardRaise = 0.2f;
constexpr float kBonusPerStage = 0.01f;

} // namespace

int truncatedPoints(float value) {
    return static_cast<int>(value);
}

int scaledPoints(int points, float rate) {
    return truncatedPoints(static_cast<float>(points) * rate);
}

StageBonus stageBonus(int stage) {
    StageBonus bonus;
    if (stage > kFirstStage && stage <= kLastStage) {
        const float raise = kBonusPerStage * static_cast<float>(stage - 1);
        bonus.scoreRate += raise;
        bonus.rewardRate += raise;
        // Integer division makes the steps: stages 2 to 4 give 0, 5 to 7 give 1, and 11 gives 3.
        bonus.extraItems = (stage - 2) / 3;
    }
    return bonus;
}

int levelStaminaReward(int starsBefore, int stars) {
    return starsBefore < stars && stars == kMostStars ? kFourStarStamina : 0;
}

int levelGoldReward(int secondsLeft, int stars, float rewardRate, bool vip) {
    const float rate = vip ? rewardRate + kVipRewardRaise : rewardRate;
    // With 20 seconds left and 3 stars the base is 110; a rate of 1.0 with VIP makes it 132.
    return scaledPoints(secondsLeft + kGoldPerStar * stars, rate);
}

} // namespace mirvo
