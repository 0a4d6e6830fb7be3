#pragma once

// What a duel's outcome pays, shared by the inbox that shows it and the server that credits it, so that the two
// cannot disagree.

#include "wire/Messages.h"

#include <cstdint>

namespace mirvo {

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
