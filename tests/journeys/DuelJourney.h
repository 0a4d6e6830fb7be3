#pragma once

// A player's way through the duel screens by touch, on the game's own servers.

#include "journeys/Journey.h"

#include "journeys/DuelBoard.h"

namespace mirvo::test {

class DuelJourney : public Journey {
protected:
    static DataManagement& store() { return *DataManagement::getInstance(); }

    /// From the matching screen through the seven questions, each answered, to the result screen.
    void playToTheResult() {
        ASSERT_TRUE(duel::runUntil(
            driver(), [] { return duel::game() != nullptr; }, 40))
            << "no game began";
        duel::answerAll(driver(), kDuelQuestions);
        waitFor("再来一局", 30);
        settle();
    }
};

} // namespace mirvo::test
