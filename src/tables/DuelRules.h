#pragma once

// The rules of a duel that the game and the server share, so that the two cannot disagree: how many questions it
// has, how long a challenge waits for its answer, and what its outcome pays, which the inbox shows and the server
// credits.

#include "wire/Messages.h"

#include <cstdint>

namespace mirvo {

/// A duel has seven questions of one topic; the last one counts double.
inline constexpr int kDuelQuestions = 7;

/// How long a friend online has to answer a challenge before the challenger plays it alone, in seconds; the
/// invitation counts them down.
inline constexpr int kChallengeAnswerSeconds = 20;

/// The wisdom an outcome gives before any bonus: 5 for a win, 1 for a loss, 3 for a draw, nothing otherwise.
constexpr std::uint32_t duelWisdom(msg::GameResultState outcome) {
    switch (outcome) {
    case msg::WINNER:
        return 5;
    case msg::LOSER:
        return 1;
    case msg::BISECT:
        return 3;
    default:
        return 0;
    }
}

} // namespace mirvo
