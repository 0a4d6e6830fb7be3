#pragma once

// A duel question answered as a player does it: wait for the question to open and its candidates to turn over,
// then tap the characters of the answer one by one.

#include "journeys/GuidedDuel.h"

#include "game/board/Scoring.h"

#include <gtest/gtest.h>

namespace mirvo::test::duel {

/// The candidates take touches once they have turned over.
inline void waitCandidates(drive::Driver& driver) {
    ASSERT_TRUE(candidatesReady(driver)) << "the candidates never turn over";
}

/// Taps the characters of the question's answer on the free candidates.
inline void answer(drive::Driver& driver, int number) {
    waitCandidates(driver);
    ASSERT_FALSE(answerOf(number).empty()) << "question " << number << " has no answer";
    ASSERT_TRUE(tapTheAnswer(driver, number)) << "a character of question " << number << " shows on no candidate";
}

/// Plays the questions of a duel from the first to the last, answering each as it opens.
inline void answerAll(drive::Driver& driver, int questions) {
    for (int number = 1; number <= questions; ++number) {
        ASSERT_TRUE(runUntil(
            driver, [number] { return isOpen(number); }, 40))
            << "question " << number;
        answer(driver, number);
        ASSERT_TRUE(runUntil(driver, questionOver, 40)) << "question " << number;
    }
}

/// Reads a story to its end, a tap a line.
inline void closeStory(drive::Driver& driver) {
    ASSERT_TRUE(readStory(driver)) << "the story does not end";
}

/// Taps what the tutorial's hole lies over.
inline void tapFinger(drive::Driver& driver) {
    ASSERT_TRUE(tapTheHole(driver)) << "no tutorial shows a hole";
}

/// Plays the guided first duel as the finger shows it.
inline void playGuidedDuel(drive::Driver& driver) {
    const char* stuck = stuckInTheGuidedDuel(driver);
    ASSERT_EQ(stuck, nullptr) << "stuck at " << stuck;
}

/// From the matching screen of the guided duel to the main menu.
inline void finishTheGuidedDuel(drive::Driver& driver) {
    const char* stuck = stuckAfterTheGuidedDuelBegan(driver);
    ASSERT_EQ(stuck, nullptr) << "stuck at " << stuck;
}

/// A new player's first login, from the story through the guided duel to the main menu, undrawn.
inline void passTheFirstDuel(drive::Driver& driver) {
    const char* stuck = stuckInTheFirstDuel(driver);
    ASSERT_EQ(stuck, nullptr) << "stuck at " << stuck;
}

} // namespace mirvo::test::duel
