#pragma once

// A duel question answered as a player does it: wait for the question to open and its candidates to turn over,
// then tap the characters of the answer one by one.

#include "drive/Driver.h"
#include "game/board/BoardText.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/board/Scoring.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mirvo::test::duel {

inline GameScene* game() {
    return DataManagement::getInstance()->GetGameScene();
}

/// Runs frames until the condition holds, for at most `seconds`.
template <class Condition>
bool runUntil(drive::Driver& driver, Condition condition, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.05) {
        if (condition()) {
            return true;
        }
        driver.step(0.05);
    }
    return condition();
}

/// Whether question `number` is being answered: its clock has been set, and the question is not closed.
inline bool isOpen(int number) {
    const GameScene* scene = game();
    return scene && scene->topicNum() == number && scene->gameTimer() && !scene->isTopicOver() &&
           DataManagement::getInstance()->_userData._time >= 0;
}

inline std::string answerOf(int number) {
    ModeManage* board = ModeManage::existingInstance();
    return board ? board->GetAnswerFormXml(ModeManage::questionIdAt(static_cast<std::size_t>(number - 1)))
                 : std::string();
}

/// The candidates take touches once they have turned over.
inline void waitCandidates(drive::Driver& driver) {
    ASSERT_TRUE(runUntil(
        driver,
        [] {
            ModeManage* board = ModeManage::existingInstance();
            return board && std::none_of(board->GetChoseWordMenu().begin(), board->GetChoseWordMenu().end(),
                                         [](const Handle<ChoseWordMenu>& button) { return button->GetIsTouched(); });
        },
        3));
}

/// Taps the characters of the question's answer on the free candidates.
inline void answer(drive::Driver& driver, int number) {
    waitCandidates(driver);
    std::vector<std::string> characters;
    Jiezi(answerOf(number), characters);
    ASSERT_FALSE(characters.empty()) << "question " << number << " has no answer";
    for (const std::string& character : characters) {
        const ButtonList& buttons = ModeManage::existingInstance()->GetChoseWordMenu();
        const auto free = std::find_if(buttons.begin(), buttons.end(), [&](const Handle<ChoseWordMenu>& button) {
            return button->GetWord().text() == character && button->picture().color() == Color3B{255, 255, 255};
        });
        ASSERT_NE(free, buttons.end()) << "no free candidate shows " << character;
        driver.tap((*free)->position());
    }
}

/// Plays the questions of a duel from the first to the last, answering each as it opens.
inline void answerAll(drive::Driver& driver, int questions) {
    for (int number = 1; number <= questions; ++number) {
        ASSERT_TRUE(runUntil(
            driver, [number] { return isOpen(number); }, 40))
            << "question " << number;
        answer(driver, number);
        ASSERT_TRUE(runUntil(
            driver, [] { return game() && game()->isTopicOver(); }, 40))
            << "question " << number;
    }
}

/// Whether a tutorial story is being told.
inline bool storyShown(drive::Driver& driver) {
    const auto shown = driver.nodes();
    return std::any_of(shown.begin(), shown.end(),
                       [](const drive::Driver::NodeInfo& node) { return node.className == "StoryLine"; });
}

/// Reads a story to its end, a tap a line.
inline void closeStory(drive::Driver& driver) {
    for (int taps = 0; taps < 20 && storyShown(driver); ++taps) {
        driver.tap({540, 300});
        driver.step(0.3);
    }
    ASSERT_FALSE(storyShown(driver));
}

/// Taps what the tutorial's hole lies over.
inline void tapFinger(drive::Driver& driver) {
    const NewbieGuide* guide = DataManagement::getInstance()->getNewBieguidNode();
    ASSERT_NE(guide, nullptr);
    const Rect hole = guide->hole();
    driver.tap(hole.origin + Vec2{hole.size.width / 2, hole.size.height / 2});
    driver.step(0.1);
}

/// Plays the guided first duel as the finger shows it: the stories before it, two questions answered, and the
/// third with the wrong character that the finger points out, its story, and the character taken back.
inline void playGuidedDuel(drive::Driver& driver) {
    for (int story = 0; story < 2; ++story) {
        ASSERT_TRUE(runUntil(
            driver, [&driver] { return storyShown(driver); }, 20))
            << "story " << story;
        closeStory(driver);
    }
    for (int number = 1; number <= 3; ++number) {
        ASSERT_TRUE(runUntil(
            driver, [number] { return isOpen(number); }, 40))
            << "question " << number;
        if (number < 3) {
            answer(driver, number);
        } else {
            waitCandidates(driver);
            for (int tap = 0; tap < 3; ++tap) {
                tapFinger(driver);
            }
            ASSERT_TRUE(runUntil(
                driver, [&driver] { return storyShown(driver); }, 5));
            closeStory(driver);
            tapFinger(driver);
            tapFinger(driver);
        }
        ASSERT_TRUE(runUntil(
            driver, [] { return game() && game()->isTopicOver(); }, 40))
            << "question " << number;
    }
}

} // namespace mirvo::test::duel
