/*
 * Works out duel and growth-road points from seconds left, question numbers and the player's rate,
 * and turns a road score into stars. No state is kept between calls: the star table is read once
 * per request and passed back in by the caller. Unscaled points are whole numbers, and a rate
 * brings in floats that are cut back to whole points.
 */
#include "game/board/Scoring.h"

#include "engine/FileUtils.h"

#include <string>

namespace mirvo {
namespace {

constexpr char kStarTableFile[] = "gamedata/pvepingfen.plist";
constexpr int kDuelPointsPerSecond = 10;
constexpr int kDuelAnswerPoints = 150;
constexpr int kLastQuestionFactor = 2;
constexpr int kBestTimeBonus = 800;

} // namespace

// With 12 seconds left the base is 10 * 12 + 150 = 270, or 540 on the last question.
int duelAnswerBase(int question, int secondsLeft) {
    const int base = kDuelPointsPerSecond * secondsLeft + kDuelAnswerPoints;
    return question == kDuelQuestions ? kLastQuestionFactor * base : base;
}

int duelAnswerScore(int question, int secondsLeft, float scoreRate) {
    return scaledPoints(duelAnswerBase(question, secondsLeft), scoreRate);
}

int robotAnswerScore(int question, int answerSecond) {
    // Zero has to be caught first, because the base alone would still give 150 points for it.
    return answerSecond == 0 ? 0 : duelAnswerBase(question, answerSecond);
}

int roadAnswerPoints(float scoreRate) {
    return scaledPoints(kRoadAnswerPoints, scoreRate);
}

int roadScoreAfterAnswer(int score, float scoreRate) {
    return truncatedPoints(static_cast<float>(score) + static_cast<float>(kRoadAnswerPoints) * scoreRate);
}

int roadTimeBonus(int secondsLeft, float scoreRate) {
    return scaledPoints(secondsLeft * kRoadPointsPerSecond, scoreRate);
}

int roadFinalScore(int score, int secondsLeft, float scoreRate) {
    return truncatedPoints(static_cast<float>(score) +
                           static_cast<float>(secondsLeft * kRoadPointsPerSecond) * scoreRate);
}

int roadBaseScore(int finalScore, float scoreRate) {
    // Truncation is not undone: 317 at a rate of about 1.06 comes back as 299, not 300. A zero
    // rate skips the division.
    return scoreRate == 0 ? finalScore : truncatedPoints(static_cast<float>(finalScore) / scoreRate);
}

int roadScoreBarTop(int questions) {
    return questions * kRoadAnswerPoints + kBestTimeBonus;
}

ValueMap readStarTable() {
    return FileUtils::getInstance()->readDictionary(kStarTableFile);
}

int starsForScore(const ValueMap& table, int questions, int score) {
    const auto row = table.find(std::to_string(questions));
    if (row == table.end()) {
        return 0;
    }
    int stars = 0;
    for (int k = 1; k <= kMostStars; ++k) {
        const Value& threshold = row->second[std::to_string(k)];
        // The highest threshold reached wins, even when a lower one is missing.
        if (!threshold.isNull() && score >= threshold.asInt()) {
            stars = k;
        }
    }
    return stars;
}

} // namespace mirvo
