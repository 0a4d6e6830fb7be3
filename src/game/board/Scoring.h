#pragma once

// The scores, stars and rewards of a game, as plain arithmetic. The multipliers are single-precision floats, and
// every product is truncated toward zero: with a rate of 1.0f + 0.06f an answer of 300 points is worth 317.

#include "tables/DuelRules.h"
#include "tables/LevelRewards.h"
#include "tables/Value.h"

namespace mirvo {

/// Points of a growth-road answer before the multiplier.
inline constexpr int kRoadAnswerPoints = 300;
/// Points of a second left on the growth road's clock.
inline constexpr int kRoadPointsPerSecond = 10;

/// A duel answer solved with `secondsLeft` on the clock, before the multiplier: 10 a second and 150, doubled on
/// the last question.
int duelAnswerBase(int question, int secondsLeft);
/// The same with the player's multiplier.
int duelAnswerScore(int question, int secondsLeft, float scoreRate);
/// The robot's score for a question that it answers at `answerSecond` seconds left; 0 is its wrong answer. The
/// robot has no multiplier.
int robotAnswerScore(int question, int answerSecond);

/// What a right growth-road answer adds to the score shown on the head-up display.
int roadAnswerPoints(float scoreRate);
/// The level's score after one more right answer.
int roadScoreAfterAnswer(int score, float scoreRate);
/// What the seconds left on a solved level add to the score shown on the head-up display.
int roadTimeBonus(int secondsLeft, float scoreRate);
/// The level's final score: the seconds left added to the score of its answers.
int roadFinalScore(int score, int secondsLeft, float scoreRate);
/// The score of the answers alone, before the player's multiplier, as the result screen shows it.
int roadBaseScore(int finalScore, float scoreRate);
/// The top of the score bar of a level of `questions` questions: every answer and the best time bonus.
int roadScoreBarTop(int questions);

/// The growth road's star thresholds, from the packaged table: question count to the scores for one to four
/// stars.
ValueMap readStarTable();
/// The stars of a level of `questions` questions: the most whose threshold the score reaches, 0 when it reaches
/// none. A threshold missing from the table is never reached.
int starsForScore(const ValueMap& table, int questions, int score);

} // namespace mirvo
