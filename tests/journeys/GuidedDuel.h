#pragma once

// A new player's first minute, played by touch for any program that drives the game, tests or not: the story
// that nobody can hurry, the guided duel as its finger shows it, and the way on to the main menu. Each play says
// where it got stuck, or nothing when it got through.

#include "drive/Driver.h"
#include "engine/Director.h"
#include "game/board/BoardText.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/model/DataManagement.h"
#include "game/screens/guide/NewbieGuide.h"
#include "game/screens/play/GameScene.h"

#include <algorithm>
#include <string>
#include <string_view>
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
inline bool questionOver() {
    return game() && game()->isTopicOver();
}

inline std::string answerOf(int number) {
    ModeManage* board = ModeManage::existingInstance();
    return board ? board->GetAnswerFormXml(ModeManage::questionIdAt(static_cast<std::size_t>(number - 1)))
                 : std::string();
}

/// Runs until the candidates have turned over and take touches.
inline bool candidatesReady(drive::Driver& driver) {
    return runUntil(
        driver,
        [] {
            ModeManage* board = ModeManage::existingInstance();
            return board && std::none_of(board->GetChoseWordMenu().begin(), board->GetChoseWordMenu().end(),
                                         [](const Handle<ChoseWordMenu>& button) { return button->GetIsTouched(); });
        },
        3);
}

/// Taps the characters of the question's answer on the free candidates; false when one shows on none.
inline bool tapTheAnswer(drive::Driver& driver, int number) {
    std::vector<std::string> characters;
    Jiezi(answerOf(number), characters);
    if (characters.empty()) {
        return false;
    }
    for (const std::string& character : characters) {
        const ButtonList& buttons = ModeManage::existingInstance()->GetChoseWordMenu();
        const auto free = std::find_if(buttons.begin(), buttons.end(), [&](const Handle<ChoseWordMenu>& button) {
            return button->GetWord().text() == character && button->picture().color() == Color3B{255, 255, 255};
        });
        if (free == buttons.end()) {
            return false;
        }
        driver.tap((*free)->position());
    }
    return true;
}

/// Whether a tutorial story is being told.
inline bool storyShown(drive::Driver& driver) {
    const auto shown = driver.nodes();
    return std::any_of(shown.begin(), shown.end(),
                       [](const drive::Driver::NodeInfo& node) { return node.className == "StoryLine"; });
}

/// Reads a story to its end, a tap a line; false when it does not end.
inline bool readStory(drive::Driver& driver) {
    for (int taps = 0; taps < 20 && storyShown(driver); ++taps) {
        driver.tap({540, 300});
        driver.step(0.3);
    }
    return !storyShown(driver);
}

/// Taps what the tutorial's hole lies over; false when no tutorial is shown.
inline bool tapTheHole(drive::Driver& driver) {
    const NewbieGuide* guide = DataManagement::getInstance()->getNewBieguidNode();
    if (guide == nullptr) {
        return false;
    }
    const Rect hole = guide->hole();
    driver.tap(hole.origin + Vec2{hole.size.width / 2, hole.size.height / 2});
    driver.step(0.1);
    return true;
}

/// Taps the middle of the topmost shown node that draws the picture, and lets its answer come; false when none
/// does.
inline bool tapThePicture(drive::Driver& driver, std::string_view picture) {
    const auto shown = driver.nodes();
    const auto found = std::find_if(shown.rbegin(), shown.rend(),
                                    [&](const drive::Driver::NodeInfo& node) { return node.picture == picture; });
    if (found == shown.rend()) {
        return false;
    }
    driver.tap(found->box.origin + Vec2{found->box.size.width / 2, found->box.size.height / 2});
    driver.step(0.5);
    return true;
}

/// Plays the guided first duel from its matching screen as the finger shows it: the stories before it, two
/// questions answered, and the third with the wrong character that the finger points out, its story, and the
/// character taken back. Where it got stuck, or null.
inline const char* stuckInTheGuidedDuel(drive::Driver& driver) {
    for (int story = 0; story < 2; ++story) {
        if (!runUntil(
                driver, [&driver] { return storyShown(driver); }, 20) ||
            !readStory(driver)) {
            return story == 0 ? "the first story of the guided duel" : "the second story of the guided duel";
        }
    }
    for (int number = 1; number <= 3; ++number) {
        if (!runUntil(
                driver, [number] { return isOpen(number); }, 40) ||
            !candidatesReady(driver)) {
            return "a question of the guided duel that never opens";
        }
        if (number < 3) {
            if (!tapTheAnswer(driver, number)) {
                return "an answer of the guided duel";
            }
        } else {
            for (int tap = 0; tap < 3; ++tap) {
                tapTheHole(driver);
            }
            if (!runUntil(
                    driver, [&driver] { return storyShown(driver); }, 5) ||
                !readStory(driver)) {
                return "the story of the guided duel's wrong character";
            }
            tapTheHole(driver);
            tapTheHole(driver);
        }
        if (!runUntil(driver, questionOver, 40)) {
            return "a question of the guided duel that never closes";
        }
    }
    return nullptr;
}

/// From the matching screen of the guided duel through its questions and the result's story, whose finger points
/// at the back button, to the main menu. Where it got stuck, or null.
inline const char* stuckAfterTheGuidedDuelBegan(drive::Driver& driver) {
    if (const char* stuck = stuckInTheGuidedDuel(driver)) {
        return stuck;
    }
    if (!driver.waitFor("再来一局", 20)) {
        return "the guided duel's result";
    }
    if (!runUntil(
            driver, [&driver] { return storyShown(driver); }, 5) ||
        !readStory(driver)) {
        return "the story of the guided duel's result";
    }
    if (!tapThePicture(driver, "PublicUI/go_back.png") || !driver.waitFor("成长之路", 10)) {
        return "the way from the guided duel's result to the main menu";
    }
    return nullptr;
}

/// A new player's first login tells the story of the model pupil next door and leads into the guided duel
/// against her, and from there to the main menu; a player whose story is not the point plays it without drawing
/// the frames. Where it got stuck, or null.
inline const char* stuckInTheFirstDuel(drive::Driver& driver, bool drawn = false) {
    Director& director = *Director::getInstance();
    const bool drawing = director.drawing();
    director.setDrawing(drawn && drawing);
    const char* stuck = nullptr;
    if (!runUntil(
            driver, [&driver] { return driver.sceneClass() == "Newhandanimation"; }, 20)) {
        stuck = "the story that follows the first login";
    } else if (!runUntil(
                   driver, [&driver] { return driver.sceneClass() == "MatchPlayerScene"; }, 60)) {
        stuck = "the story, which never leads to the guided duel";
    } else {
        stuck = stuckAfterTheGuidedDuelBegan(driver);
    }
    director.setDrawing(drawing);
    return stuck;
}

} // namespace mirvo::test::duel
