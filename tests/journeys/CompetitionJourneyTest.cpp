// The national competition by touch, on the game's own servers with the clock set to the day: on a weekday two
// players sign up for the lunchtime ticket session, one withdrawing and signing up again; both solve the same
// puzzle, and the ranking and the prize mails put the faster first. On a Saturday the prompt a minute before the
// session leads a player without the diamonds to the red-envelope session, which turns them away; with the
// diamonds they play, and read the prize code in the notice that follows.

#include "BuildPaths.h"
#include "journeys/Journey.h"

#include "engine/SpriteFrameCache.h"
#include "game/model/DataManagement.h"
#include "game/screens/play/GameScene.h"
#include "server/Database.h"

#include <ctime>
#include <filesystem>
#include <regex>

namespace mirvo::test {
namespace {

/// Milliseconds since 1970 of a time of day in December 2026 on the device's calendar; the 25th is a Friday,
/// the 26th a Saturday.
std::int64_t december(int day, int hour, int minute, int second = 0) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&time)) * 1000;
}

constexpr int kFriday = 25;
constexpr int kSaturday = 26;
/// Waits for the prompt or the session look this often.
constexpr double kLongWaitStep = 0.5;

class CompetitionJourney : public Journey {
protected:
    static DataManagement& store() { return *DataManagement::getInstance(); }

    /// The start-up scene loads the effect atlases in the background; a game may begin before it ends.
    static void loadEffects() {
        for (const char* atlas : {"Effect/compress1.plist", "Effect/compress2.plist", "Effect/compress3.plist",
                                  "Effect/compress4.plist", "Effect/compress5.plist"}) {
            SpriteFrameCache::getInstance()->addAtlas(atlas);
        }
    }
    void playFirstPhone(std::int64_t at) {
        restartAt(at);
        loadEffects();
    }
    /// The second phone's player plays on the first phone's servers.
    void playSecondPhone(std::int64_t at) {
        if (!std::filesystem::exists(m_secondPhone.path() / "local-server")) {
            std::filesystem::create_directories(profile() / "local-server");
            std::filesystem::create_directory_symlink(profile() / "local-server",
                                                      m_secondPhone.path() / "local-server");
        }
        phone(m_secondPhone.path(), at);
        loadEffects();
    }

    bool showsPicture(std::string_view picture) {
        const auto nodes = driver().nodes();
        return std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) { return node.picture == picture; });
    }
    /// The text of the first shown node whose whole text matches the pattern, or nothing.
    std::string shownMatching(const std::string& pattern) {
        const std::regex matching(pattern);
        for (const auto& node : driver().nodes()) {
            if (std::regex_match(node.text, matching)) {
                return node.text;
            }
        }
        return {};
    }
    void tapAndSettle(std::string_view text) {
        tap(text);
        settle();
    }
    void shot(const std::string& name) {
        EXPECT_TRUE(driver().shot(mirvo::test::binDir() + "/../competition-" + name + ".png"));
    }

    void waitLongFor(std::string_view text, double seconds) {
        EXPECT_TRUE(runUntil([&] { return shows(text); }, seconds, kLongWaitStep))
            << "\"" << text << "\" did not show within " << seconds << " s";
    }
    bool gameStarts(double seconds) {
        return runUntil(
            [] {
                GameScene* game = store().GetGameScene();
                return game && game->canTouch();
            },
            seconds, kLongWaitStep);
    }
    /// Waits in the room for the session to begin, solves its puzzle after `thinking` seconds and reads the
    /// result; back on the main menu afterwards.
    void playTheSession(double thinking, const std::string& name) {
        ASSERT_TRUE(gameStarts(150)) << "the session did not begin";
        EXPECT_EQ(store().GetGameMode(), GAME_FD);
        EXPECT_FALSE(store()._isFDSignedUp) << "a sign-up is for one session";
        step(thinking);
        shot(name + "-playing");
        EXPECT_TRUE(apart("已完成人数", "Game/fanhui.png")) << "the back button over the finished players' plate";
        answerTheBoard();
        waitFor("完成所有答题！", 5);
        // The wait overlay of the answers goes once the result of the game has come.
        settle();
        EXPECT_NE(shownMatching(R"(\d+\.\d\d秒)"), "");
        shot(name + "-result");
        tapAndSettle("知道了");
        waitFor("成长之路");
    }

    /// Runs SQL on the servers' database, as their operator would.
    void sql(std::string_view statement) {
        server::Database::open(profile() / "local-server" / "mirvo-server.sqlite")->execute(statement);
    }

private:
    TemporaryDirectory m_secondPhone;
};

TEST_F(CompetitionJourney, OnAWeekdayTwoPlayersPlayTheTicketSessionAndTheFasterWinsMore) {
    // The second phone's player is quick.
    // The new player's first duel and growth-road tutorial come first, well before the session.
    playSecondPhone(december(kFriday, 12, 20));
    joinAs("小红");
    playSecondPhone(december(kFriday, 12, 29, 40));
    comeBack();
    tapAndSettle("全民竞技");
    waitFor("奖券场");
    tapAndSettle("红包场");
    EXPECT_FALSE(shows("规则介绍")) << "the Saturday session is closed on a Friday";
    tapAndSettle("奖券场");
    waitFor("规则介绍");
    EXPECT_TRUE(shows("1.每天(除周六)开放3场奖券场,每场前100名将获得大量兑"));
    EXPECT_TRUE(showsPicture("Game/jiangquan.png"));
    tapAndSettle("我要报名");
    waitFor("已报名");
    playTheSession(1, "quick");

    // The first phone's player hesitates over the sign-up, and over the puzzle.
    // The new player's first duel and growth-road tutorial come first, well before the session.
    playFirstPhone(december(kFriday, 12, 20));
    joinAs("小明");
    playFirstPhone(december(kFriday, 12, 29, 40));
    comeBack();
    tapAndSettle("全民竞技");
    tapAndSettle("奖券场");
    waitFor("规则介绍");
    EXPECT_NE(shownMatching(R"(00:00:[0-5]\d)"), "");
    tapAndSettle("我要报名");
    waitFor("已报名");
    tapAndSettle("已报名");
    waitFor("我要报名");
    tapAndSettle("我要报名");
    waitFor("已报名");
    shot("room");
    playTheSession(20, "slow");

    // A quarter of an hour after the start the places are final and the prizes are in the mail.
    playFirstPhone(december(kFriday, 12, 46));
    comeBack();
    tapAndSettle("303");
    waitFor("恭喜您在全民竞技奖券场获得第2名，奖励500兑换券");
    const auto tickets = store()._userData._OwnInformation._ticket;
    tapAndSettle("恭喜您在全民竞技奖券场获得第2名，奖励500兑换券");
    waitFor("恭喜您获得");
    EXPECT_EQ(store()._userData._OwnInformation._ticket, tickets + 500);
    tapAndSettle("确定");
    tapAndSettle("1");

    tapAndSettle("全民竞技");
    tapAndSettle("奖券场");
    waitFor("小红");
    EXPECT_TRUE(shows("小明"));
    EXPECT_TRUE(showsPicture("RankingList/001.png"));
    EXPECT_TRUE(showsPicture("RankingList/002.png"));
    const RankingList& ranking = store()._userData._RankingList;
    ASSERT_EQ(ranking.v_nickname.size(), 2u);
    EXPECT_EQ(ranking.v_nickname[0], "小红");
    EXPECT_EQ(ranking.v_nickname[1], "小明");
    EXPECT_GT(ranking.v_time[1], ranking.v_time[0] + 15000) << "the slower player thought for 20 s longer";
    shot("ranking");

    playSecondPhone(december(kFriday, 12, 47));
    comeBack();
    tapAndSettle("303");
    waitFor("恭喜您在全民竞技奖券场获得第1名，奖励1000兑换券");
}

TEST_F(CompetitionJourney, OnASaturdayTheRedEnvelopeSessionWantsDiamondsAndPaysAPrizeCode) {
    // A minute before the session the prompt leads to the session of the day, which wants diamonds. The new
    // player plays the first duel and the growth road's tutorial first.
    playFirstPhone(december(kSaturday, 20, 19, 30));
    joinAs("小明");
    waitLongFor("立即前往", 300);
    EXPECT_NE(shownMatching("00:[0-5][0-9]|01:00"), "");
    EXPECT_TRUE(shows("(PS：只有在报名界面才能进入比赛哟!)"));
    shot("prompt");
    tapAndSettle("立即前往");
    waitFor("规则介绍");
    EXPECT_TRUE(shows("1.每周六开放4场红包场,每场前50名将获得《Mirvo》教育"));
    EXPECT_TRUE(showsPicture("Game/hongbao.png"));
    tapAndSettle("我要报名");
    waitFor("您的钻石数量不足");
    shot("refused");
    tapAndSettle("确  定");
    EXPECT_TRUE(shows("我要报名"));
    EXPECT_FALSE(store()._isFDSignedUp);

    // The question mark shows what the session pays.
    tapPicture("RankingList/wenhao.png");
    waitFor("全民竞技红包场奖励");
    EXPECT_TRUE(shows(" 全名竞技红包场前50名每人将获得价值100元的教育基金"));
    tapAndSettle("确定");
    EXPECT_FALSE(shows("全民竞技红包场奖励"));

    // With the diamonds the player signs up from the menu.
    sql("UPDATE players SET diamond = 300");
    playFirstPhone(december(kSaturday, 20, 24, 40));
    comeBack();
    tapAndSettle("全民竞技");
    waitFor("红包场");
    tapAndSettle("奖券场");
    EXPECT_FALSE(shows("规则介绍")) << "the ticket session is closed on a Saturday";
    tapAndSettle("红包场");
    tapAndSettle("我要报名");
    waitFor("已报名");
    playTheSession(1, "saturday");

    playFirstPhone(december(kSaturday, 20, 41));
    comeBack();
    tapAndSettle("303");
    waitFor("恭喜您在全民竞技红包场获得第1名");
    tapAndSettle("恭喜您在全民竞技红包场获得第1名");
    waitFor("该邮件7天后自动删除");
    EXPECT_TRUE(showsPicture("Mail/wenzi.png"));
    EXPECT_NE(shownMatching("验证码:[A-Z2-9]{12}"), "");
    shot("prize-code");
    tapAndSettle("复制");
    waitFor("复制成功");
    tapAndSettle("确  定");
    tapPicture("PublicUI/go_back1.png");
    EXPECT_FALSE(shows("该邮件7天后自动删除"));
}

} // namespace
} // namespace mirvo::test
