#pragma once

// How a journey walks the growth road by touch: the stories it reads, the boxes and buttons it taps, and the
// answer board it plays, knowing each answer from the level's own question bank.

#include "drive/Driver.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/board/BlockSp.h"
#include "game/board/BoardText.h"
#include "game/board/ChoseWordMenu.h"
#include "game/board/ModeManage.h"
#include "game/model/DataManagement.h"
#include "game/screens/growth/GrowUpScene.h"
#include "game/screens/growth/PVEGameAccount.h"
#include "game/screens/growth/SelectLevelScene.h"
#include "game/screens/growth/ShowreplacePlayerPic.h"
#include "game/screens/guide/StoryLine.h"
#include "game/screens/play/GameScene.h"
#include "game/screens/popups/GameCapacity.h"
#include "journeys/GuidedRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirvo::test {

class RoadWalk {
public:
    explicit RoadWalk(drive::Driver& driver) : m_driver(driver) {}

    static GameScene& game() { return *DataManagement::getInstance()->GetGameScene(); }
    static ModeManage& board() { return *ModeManage::existingInstance(); }

    /// The middle of the candidate button that shows the character and is still free (white).
    static std::optional<Vec2> candidate(const std::string& character) { return road::candidate(character); }
    void tapCandidate(const std::string& character) {
        const std::optional<Vec2> at = candidate(character);
        ASSERT_TRUE(at) << "no free candidate shows " << character;
        m_driver.tap(*at);
    }
    /// Taps the characters of a text on the candidates, one by one.
    void type(const std::string& text) {
        std::vector<std::string> characters;
        Jiezi(text, characters);
        for (const std::string& character : characters) {
            tapCandidate(character);
        }
    }

    /// The answer cells of an answer id, in place order.
    static std::vector<Handle<BlockSp>> cellsOf(int answerId) { return road::cellsOf(answerId); }
    static std::string cellText(const BlockSp& cell) { return cell.GetWordLable().text(); }

    /// Slides a finger along an answer, from its first cell to its last.
    void slideOver(int answerId) {
        const std::vector<Handle<BlockSp>> cells = cellsOf(answerId);
        ASSERT_GE(cells.size(), 2u);
        m_driver.drag(cells.front()->GetInitData().Pos, cells.back()->GetInitData().Pos);
    }
    /// The characters of an answer that its cells do not show yet, in place order.
    static std::string missingOf(int answerId) { return road::missingOf(answerId); }

    /// Solves the board in play: each answer that is not complete yet is chosen by a slide, when the board has
    /// more than one, and its missing characters are tapped.
    void solve() {
        const std::vector<int> ids = DataManagement::getInstance()->questionlist_vec;
        for (const int id : ids) {
            const std::string missing = missingOf(id);
            if (missing.empty()) {
                continue;
            }
            if (ids.size() > 1) {
                slideOver(id);
            }
            type(missing);
        }
    }

    // ---- Around the board ----

    static DataManagement& store() { return road::store(); }

    template <class Condition>
    bool runUntil(Condition condition, double seconds) {
        return road::runUntil(m_driver, condition, seconds);
    }

    /// The first node under the running scene that is a T, or null.
    template <class T>
    static T* find() {
        return road::find<T>();
    }

    bool shows(std::string_view textOrPicture) const { return road::shows(m_driver, textOrPicture); }
    /// Taps the middle of the topmost shown node that passes the test; false when none does.
    template <class Test>
    bool tapShown(Test test) {
        return road::tapShown(m_driver, test);
    }
    void tapPicture(std::string_view picture) {
        ASSERT_TRUE(road::tapPicture(m_driver, picture)) << "nothing shows " << picture;
    }
    bool onScreen(std::string_view screen) const { return road::onScreen(m_driver, screen); }

    /// Reads a story to its end, a tap a line.
    void readStory() { ASSERT_TRUE(road::readStory(m_driver)) << "the story never ended"; }

    /// Taps the box of a level on the shown page of the level pages, from 1.
    void tapLevelBox(int index) {
        const int tag = SelectLevelScene::kBoxTagBase + index - 1;
        ASSERT_TRUE(tapShown([&](const drive::Driver::NodeInfo& node) { return node.tag == tag; }))
            << "no box of level " << index;
    }

    /// Runs until the level in play lets the player touch the board.
    bool levelStarted() {
        return runUntil([] { return store().GetGameScene() && game().canTouch(); }, 15);
    }
    bool levelEnded() {
        return runUntil([this] { return onScreen("PVEGameAccount"); }, 15);
    }

    /// On a level's result: waits for its stars, opens a chest and closes a new portrait when they show.
    void takeTheResult() {
        const char* stuck = road::stuckInTheResult(m_driver);
        ASSERT_TRUE(stuck == nullptr) << stuck;
    }

    /// A new player's growth-road tutorial, from the main menu's story through the first level to its result.
    void playTheTutorial() {
        ASSERT_TRUE(store().getIsPVENewbieGuide()) << "no growth-road tutorial is open";
        const char* stuck = road::stuckInTheTutorial(m_driver);
        ASSERT_TRUE(stuck == nullptr) << stuck;
    }

    /// From a level's result back through the level pages and the map to the main menu.
    void backToTheMenu() {
        const char* stuck = road::stuckOnTheWayBack(m_driver);
        ASSERT_TRUE(stuck == nullptr) << "stuck on the way back to " << stuck;
    }

    /// A new player on the main menu plays the growth-road tutorial first, when it is open, and comes back;
    /// a journey that is about something else plays it without drawing the frames.
    void passTheTutorial() {
        if (!store().getIsPVENewbieGuide()) {
            return;
        }
        Director& director = *Director::getInstance();
        const bool drawing = director.drawing();
        director.setDrawing(false);
        playTheTutorial();
        if (!::testing::Test::HasFatalFailure()) {
            backToTheMenu();
        }
        director.setDrawing(drawing);
    }

    static constexpr const char* kChestShut = road::kChestShut;
    static constexpr const char* kAchievementTitle = road::kAchievementTitle;
    static constexpr const char* kAchievementButton = road::kAchievementButton;

private:
    static constexpr double kPoll = road::kPoll;
    drive::Driver& m_driver;
};

} // namespace mirvo::test
