#pragma once

// A new player's tutorial of the growth road, played by touch for any program that drives the game, tests or not:
// the main menu's story and the button it points at, the map's story and the first school, the first level with
// its stories and the slide its finger shows, the board solved from the level's own question bank, the result,
// and the way back to the main menu. Each play says where it got stuck, or nothing when it got through.

#include "drive/Driver.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/model/DataManagement.h"
#include "game/screens/growth/SelectLevelScene.h"
#include "game/screens/growth/ShowreplacePlayerPic.h"
#include "game/screens/guide/StoryLine.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/popups/GameCapacity.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo::test::road {

constexpr double kPoll = 0.05;
constexpr char kChestShut[] = "ShakeGift/baoxiang1.png";
constexpr char kAchievementTitle[] = "达成成就";
constexpr char kAchievementButton[] = "确 定";

inline DataManagement& store() {
    return *DataManagement::getInstance();
}
inline GameScene& game() {
    return *store().GetGameScene();
}
inline ModeManage& board() {
    return *ModeManage::existingInstance();
}

template <class Condition>
bool runUntil(drive::Driver& driver, Condition condition, double seconds) {
    for (double waited = 0; waited < seconds; waited += kPoll) {
        if (condition()) {
            return true;
        }
        driver.step(kPoll);
    }
    return condition();
}

/// The first node under the running scene that is a T, or null.
template <class T>
T* find() {
    std::function<T*(Node&)> search = [&](Node& node) -> T* {
        if (auto* found = dynamic_cast<T*>(&node)) {
            return found;
        }
        for (const Handle<Node>& child : node.children()) {
            if (T* inside = search(*child)) {
                return inside;
            }
        }
        return nullptr;
    };
    Scene* scene = Director::getInstance()->runningScene();
    return scene ? search(*scene) : nullptr;
}

inline bool onScreen(const drive::Driver& driver, std::string_view screen) {
    return driver.sceneClass() == screen;
}

inline bool shows(const drive::Driver& driver, std::string_view textOrPicture) {
    const auto shown = driver.nodes();
    return std::any_of(shown.begin(), shown.end(), [&](const drive::Driver::NodeInfo& node) {
        return node.text == textOrPicture || node.picture == textOrPicture;
    });
}

/// Taps the middle of the topmost shown node that passes the test; false when none does.
template <class Test>
bool tapShown(drive::Driver& driver, Test test) {
    const auto shown = driver.nodes();
    const auto found = std::find_if(shown.rbegin(), shown.rend(), test);
    if (found == shown.rend()) {
        return false;
    }
    driver.tap(found->box.origin + Vec2{found->box.size.width / 2, found->box.size.height / 2});
    return true;
}

inline bool tapPicture(drive::Driver& driver, std::string_view picture) {
    return tapShown(driver, [&](const drive::Driver::NodeInfo& node) { return node.picture == picture; });
}

/// Reads a story to its end, a tap a line; false when it does not end.
inline bool readStory(drive::Driver& driver) {
    for (int taps = 0; taps < 40 && find<StoryLine>(); ++taps) {
        driver.tap({540, 300});
        driver.step(0.2);
    }
    return find<StoryLine>() == nullptr;
}

// ---- The board ----

/// The middle of the candidate button that shows the character and is still free (white).
inline std::optional<Vec2> candidate(const std::string& character) {
    for (const Handle<ChoseWordMenu>& button : board().GetChoseWordMenu()) {
        if (button->GetWord().text() == character && button->picture().color() == Color3B{255, 255, 255} &&
            button->picture().opacity() == 255) {
            return button->position();
        }
    }
    return std::nullopt;
}

/// Taps the characters of a text on the candidates, one by one; false when one shows on no free candidate.
inline bool type(drive::Driver& driver, const std::string& text) {
    std::vector<std::string> characters;
    Jiezi(text, characters);
    for (const std::string& character : characters) {
        const std::optional<Vec2> at = candidate(character);
        if (!at) {
            return false;
        }
        driver.tap(*at);
    }
    return true;
}

/// The answer cells of an answer id, in place order.
inline std::vector<Handle<BlockSp>> cellsOf(int answerId) {
    std::vector<Handle<BlockSp>> cells;
    for (const Handle<BlockSp>& cell : game().answerCells()) {
        std::vector<std::string> ids;
        split_1(cell->GetInitData().AnswerType, ",", ids);
        for (const std::string& id : ids) {
            if (id == std::to_string(answerId)) {
                cells.push_back(cell);
            }
        }
    }
    ChoseWordMenu::PaiXu(cells);
    return cells;
}

inline std::string cellText(const BlockSp& cell) {
    return cell.GetWordLable().text();
}

/// Slides a finger along an answer, from its first cell to its last; false when it has fewer than two.
inline bool slideOver(drive::Driver& driver, int answerId) {
    const std::vector<Handle<BlockSp>> cells = cellsOf(answerId);
    if (cells.size() < 2) {
        return false;
    }
    driver.drag(cells.front()->GetInitData().Pos, cells.back()->GetInitData().Pos);
    return true;
}

/// The characters of an answer that its cells do not show yet, in place order.
inline std::string missingOf(int answerId) {
    std::vector<std::string> characters;
    Jiezi(board().GetAnswerFormXml(answerId), characters);
    const std::vector<Handle<BlockSp>> cells = cellsOf(answerId);
    std::string missing;
    for (std::size_t k = 0; k < cells.size() && k < characters.size(); ++k) {
        if (cellText(*cells[k]).empty()) {
            missing += characters[k];
        }
    }
    return missing;
}

/// Solves the board in play: each answer that is not complete yet is chosen by a slide, when the board has more
/// than one, and its missing characters are tapped. Where it got stuck, or null.
inline const char* stuckSolving(drive::Driver& driver) {
    const std::vector<int> ids = store().questionlist_vec;
    for (const int id : ids) {
        const std::string missing = missingOf(id);
        if (missing.empty()) {
            continue;
        }
        if (ids.size() > 1 && !slideOver(driver, id)) {
            return "an answer of fewer than two cells";
        }
        if (!type(driver, missing)) {
            return "a character on no free candidate";
        }
    }
    return nullptr;
}

// ---- Around the board ----

/// Taps the box of a level on the shown page of the level pages, from 1; false when there is none.
inline bool tapLevelBox(drive::Driver& driver, int index) {
    const int tag = SelectLevelScene::kBoxTagBase + index - 1;
    return tapShown(driver, [&](const drive::Driver::NodeInfo& node) { return node.tag == tag; });
}

/// Runs until the level in play lets the player touch the board.
inline bool levelStarted(drive::Driver& driver) {
    return runUntil(
        driver, [] { return store().GetGameScene() && game().canTouch(); }, 15);
}
inline bool levelEnded(drive::Driver& driver) {
    return runUntil(
        driver, [&driver] { return onScreen(driver, "PVEGameAccount"); }, 15);
}

/// On a level's result: waits for its stars, opens a chest and closes a new portrait when they show, and the
/// achievements told over it. Where it got stuck, or null.
inline const char* stuckInTheResult(drive::Driver& driver) {
    driver.step(1.2);
    if (shows(driver, kChestShut)) {
        tapPicture(driver, kChestShut);
        if (!runUntil(
                driver, [] { return find<GameCapacity>() == nullptr; }, 5)) {
            return "the chest stays open";
        }
    }
    if (find<ShowreplacePlayerPic>()) {
        driver.tap({540, 960});
        driver.step(0.2);
        if (find<ShowreplacePlayerPic>()) {
            return "the new portrait stays";
        }
    }
    for (int told = 0; told < 3 && shows(driver, kAchievementTitle); ++told) {
        if (!driver.tap(std::string_view(kAchievementButton))) {
            return "the achievement's button";
        }
        driver.step(0.3);
    }
    return shows(driver, kAchievementTitle) ? "the achievement stays" : nullptr;
}

/// The tutorial, from the main menu's story through the first level to its result. Where it got stuck, or null.
inline const char* stuckInTheTutorial(drive::Driver& driver) {
    if (!readStory(driver)) {
        return "the main menu's story never ended";
    }
    if (!driver.tap(std::string_view("成长之路")) || !runUntil(
                                                         driver, [&] { return onScreen(driver, "GrowUpScene"); }, 5)) {
        return "the growth road's map";
    }
    driver.step(0.5);
    if (!readStory(driver)) {
        return "the map's story never ended";
    }
    if (!tapShown(driver, [](const drive::Driver::NodeInfo& node) {
            return node.tag == 1 && node.className == "MenuItemSprite";
        })) {
        return "no button of the first school";
    }
    if (!runUntil(
            driver, [&] { return onScreen(driver, "SelectLevelScene"); }, 5)) {
        return "the level pages";
    }
    driver.step(0.5);
    if (!tapLevelBox(driver, 1) || !levelStarted(driver)) {
        return "the tutorial's level never started";
    }
    driver.step(0.6);
    if (!readStory(driver)) {
        return "the level's story never ended";
    }
    const std::vector<int> ids = store().questionlist_vec;
    // The first word lies in the hole, and sliding over it tells the first question's story.
    if (ids.empty() || !slideOver(driver, ids.front())) {
        return "the first word of the tutorial's level";
    }
    driver.step(0.3);
    if (!readStory(driver)) {
        return "the first question's story never ended";
    }
    if (const char* stuck = stuckSolving(driver)) {
        return stuck;
    }
    if (!levelEnded(driver)) {
        return "the tutorial's level never ended";
    }
    return stuckInTheResult(driver);
}

/// From a level's result back through the level pages and the map to the main menu. Where it got stuck, or null.
inline const char* stuckOnTheWayBack(drive::Driver& driver) {
    const struct {
        const char* back;
        const char* to;
    } steps[] = {{"PublicUI/go_back.png", "SelectLevelScene"},
                 {"PublicUI/go_back1.png", "GrowUpScene"},
                 {"PublicUI/go_back.png", "MainMenuScene"}};
    for (const auto& step : steps) {
        if (!tapPicture(driver, step.back) || !runUntil(
                                                  driver, [&] { return onScreen(driver, step.to); }, 5)) {
            return step.to;
        }
        driver.step(0.3);
    }
    return nullptr;
}

} // namespace mirvo::test::road
