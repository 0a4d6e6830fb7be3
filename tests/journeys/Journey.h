#pragma once

#include "drive/Driver.h"
#include "journeys/DuelBoard.h"
#include "journeys/RoadWalk.h"
#include "tables/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo::test {

/// A player's story, told by touch: `tap("快速登录"); waitFor("成长之路");`. Each step that cannot be done fails
/// the test, and so does any asset the game asked for and did not find.
class Journey : public ::testing::Test {
protected:
    void SetUp() override { m_driver.emplace(driverOptions()); }
    void TearDown() override {
        if (m_driver) {
            EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        }
        m_driver.reset();
    }

    /// Ends the game and starts it again on the same profile, as a player who comes back does; with a server,
    /// it joins that one in real time rather than play on its own.
    void restart(std::string server = {}) {
        EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        m_driver.reset();
        drive::Driver::Options options = driverOptions();
        options.server = std::move(server);
        m_driver.emplace(std::move(options));
    }

    /// Ends the game and starts it again on the same profile at a later time of the game's own servers' clock, as
    /// a player who comes back the next day, or at noon, does.
    void restartAt(std::int64_t startMilliseconds) {
        EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        m_driver.reset();
        drive::Driver::Options options = driverOptions();
        options.startMilliseconds = startMilliseconds;
        m_driver.emplace(std::move(options));
    }
    /// Ends the game, does `meanwhile` to the profile while the game is away, and starts it again on it.
    void restartAfter(const std::function<void()>& meanwhile) {
        EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        m_driver.reset();
        meanwhile();
        m_driver.emplace(driverOptions());
    }
    const std::filesystem::path& profile() const { return m_profile.path(); }
    /// Ends the game and starts it on another phone's data, as a second player picks up their own phone; at a
    /// time of the game's own servers' clock, or 0 for its usual start.
    void phone(const std::filesystem::path& dataDir, std::int64_t startMilliseconds = 0) {
        EXPECT_THAT(m_driver->stats().missing, ::testing::IsEmpty()) << "assets asked for and not found";
        m_driver.reset();
        drive::Driver::Options options = driverOptions();
        options.dataDir = dataDir;
        options.startMilliseconds = startMilliseconds;
        m_driver.emplace(std::move(options));
    }

    /// How the game is driven: on the journey's own profile, a frame each 1/60 s, every frame drawn.
    virtual drive::Driver::Options driverOptions() { return {.dataDir = m_profile.path()}; }

    drive::Driver& driver() { return *m_driver; }

    void step(double seconds) { m_driver->step(seconds); }
    void tap(std::string_view textOrTag) {
        EXPECT_TRUE(m_driver->tap(textOrTag)) << "nothing shown to tap reads \"" << textOrTag << "\"";
    }
    void waitFor(std::string_view text, double seconds = 10) {
        EXPECT_TRUE(m_driver->waitFor(text, seconds)) << "\"" << text << "\" did not show within " << seconds << " s";
    }
    void type(const std::string& text) { EXPECT_TRUE(m_driver->type(text)) << "no edit box took \"" << text << "\""; }

    /// Runs frames until the condition holds, for at most `seconds`, looking every `interval`; a long wait looks
    /// less often, in steps that draw only a few of their frames.
    template <class Condition>
    bool runUntil(Condition condition, double seconds, double interval = 0.1) {
        for (double waited = 0; waited < seconds; waited += interval) {
            if (condition()) {
                return true;
            }
            step(interval);
        }
        return condition();
    }
    /// Whether a tutorial's story is being told.
    bool storyShown() { return duel::storyShown(*m_driver); }
    /// Waits for a tutorial's story and reads it to its end, a tap a line.
    void readTheStory() {
        EXPECT_TRUE(runUntil([this] { return storyShown(); }, 5)) << "no story is told";
        for (int taps = 0; taps < 30 && storyShown(); ++taps) {
            m_driver->tap({540, 960});
            step(0.8);
        }
        EXPECT_FALSE(storyShown()) << "the story does not end";
    }
    /// Plays the answer scene's board to its end as a player who knows the answers: a slide over each word of a
    /// crossword, then a tap on each character that its cells lack, among the candidates.
    void answerTheBoard() {
        ASSERT_TRUE(runUntil(
            [] {
                const GameScene* game = DataManagement::getInstance()->GetGameScene();
                return game && game->canTouch();
            },
            15))
            << "the board's clock never started";
        step(0.2);
        RoadWalk(*m_driver).solve();
    }
    /// Whether something on screen shows the text now.
    bool shows(std::string_view text) { return m_driver->waitFor(text, 0); }
    /// Whether the nodes shown with this text or picture and those with the other one lie apart, none over another.
    bool apart(std::string_view one, std::string_view other) {
        const auto nodes = m_driver->nodes();
        const auto showing = [](const drive::Driver::NodeInfo& node, std::string_view what) {
            return node.text == what || node.picture == what;
        };
        for (const auto& a : nodes) {
            for (const auto& b : nodes) {
                if (showing(a, one) && showing(b, other) && a.box.intersects(b.box)) {
                    return false;
                }
            }
        }
        return true;
    }
    /// From the main menu, opens the friends popup, finds the player of this id, who shows this name, and follows
    /// them, up to the server's word that the follow is made.
    void findAndFollow(const std::string& accountId, std::string_view name) {
        tap("302");
        waitFor("好     友");
        tap("请输入需要查找的玩家ID");
        type(accountId);
        m_driver->tap({540, 1500}); // off the edit box, which ends the typing and sends the search
        settle();
        waitFor(name);
        tap("关注");
        waitFor("关注好友成功");
    }
    /// Half a second: long enough for a reply of the game's own servers and a popup's opening.
    void settle() { step(0.5); }
    /// Taps the middle of the topmost node that shows this picture.
    void tapPicture(std::string_view picture) {
        const auto nodes = m_driver->nodes();
        const auto found = std::find_if(nodes.rbegin(), nodes.rend(),
                                        [&](const drive::Driver::NodeInfo& node) { return node.picture == picture; });
        ASSERT_NE(found, nodes.rend()) << "nothing shown draws " << picture;
        m_driver->tap(
            {found->box.origin.x + found->box.size.width / 2, found->box.origin.y + found->box.size.height / 2});
        settle();
    }

    /// A new visitor with this name: the story and the guided duel of a first login, then the main menu past
    /// the growth road's tutorial and the notices.
    void joinAs(const std::string& name) {
        waitFor("快速登录");
        tap("快速登录");
        beginAs(name);
    }
    /// From a new account's name form on: the name, the first duel, and the main menu past its notices.
    void beginAs(const std::string& name) {
        chooseName(name);
        passTheFirstDuel();
        passTheNotices();
        waitFor(name);
    }
    /// The name form of a new player: a name typed, and GO.
    void chooseName(const std::string& name) {
        waitFor("GO");
        settle(); // the form slides in
        tap("请输入昵称");
        type(name);
        tap("GO");
    }
    /// The player of this profile starts the game again, up to the main menu.
    void comeBack() {
        waitFor("开始游戏");
        tap("开始游戏");
        passTheNotices();
    }

    /// A new player's first login: the story and the guided duel, played without drawing the frames, to the
    /// main menu.
    void passTheFirstDuel() { duel::passTheFirstDuel(*m_driver); }

    /// The main menu: a new player's growth-road tutorial, played without drawing the frames, then the
    /// announcements that the first menu of a run shows, and after them the day's sign-in when it is due, whose
    /// reward is taken.
    void passTheNotices() {
        waitFor("成长之路");
        settle();
        RoadWalk(*m_driver).passTheTutorial();
        if (shows("知道了")) {
            tap("知道了");
            settle();
        }
        if (shows("领取奖励")) {
            tap("领取奖励");
            waitFor("恭喜您获得");
            tap("确定");
            tap("关 闭");
            settle();
        }
    }

private:
    TemporaryDirectory m_profile;
    std::optional<drive::Driver> m_driver;
};

} // namespace mirvo::test
