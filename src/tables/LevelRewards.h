#pragma once

// What a growth-road level pays, shared by the result screen that shows it and the server that credits it, so
// that the two cannot disagree. The rates are single-precision floats and every product is truncated toward
// zero, as the game has always counted.

namespace mirvo {

/// The growth stages, which are also the portrait ids: one a school passed, and the eleventh after the last.
inline constexpr int kFirstStage = 1;
inline constexpr int kLastStage = 11;

/// The highest rating of a level.
inline constexpr int kMostStars = 4;
/// The growth road's clock, in seconds.
inline constexpr int kRoadSeconds = 80;

/// Points worked out in single precision, truncated toward zero.
int truncatedPoints(float value);
/// `points` times the rate, truncated.
int scaledPoints(int points, float rate);

/// What a growth stage adds to a player's games.
struct StageBonus {
    float scoreRate = 1.0f;
    float rewardRate = 1.0f;
    /// Mentor items that a duel's result gives on top.
    int extraItems = 0;
};

/// The bonus of a stage: a hundredth more score and reward a stage above the first, and an extra item every
/// three stages from the fifth. A stage outside the known ones earns nothing.
StageBonus stageBonus(int stage);

/// The stamina a level gives: 2 when it reached four stars for the first time.
int levelStaminaReward(int starsBefore, int stars);
/// The gold a level gives: the seconds left and 30 a star, times the reward rate, raised by 0.2 with VIP time.
int levelGoldReward(int secondsLeft, int stars, float rewardRate, bool vip);

} // namespace mirvo
