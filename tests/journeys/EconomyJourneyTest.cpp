// The economy played by touch on the game's own servers: the shop's four tabs, the tasks, the shake gift, the
// ticket exchange and its forms, the achievements and their tutorial, and the activities, with the balances
// that the server keeps seen again after the game starts afresh.

#include "BuildPaths.h"
#include "journeys/Journey.h"

#include "game/model/DataManagement.h"
#include "game/screens/rewards/ExchangeBord.h"
#include "game/screens/rewards/ShakeGiftScene.h"
#include "server/Database.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace mirvo::test {
namespace {

/// The first visitor of a fresh server.
constexpr std::uint32_t kPlayerId = 10000001;

class EconomyJourney : public Journey {
protected:
    static DataManagement& store() { return *DataManagement::getInstance(); }
    static const OwnInformation& own() { return store()._userData._OwnInformation; }

    /// A tap, and the moment that the wait overlay of its request lingers after the answer.
    void press(std::string_view textOrTag) {
        tap(textOrTag);
        settle();
    }
    /// A tip read and closed.
    void confirm(std::string_view text) {
        waitFor(text);
        press("确  定");
    }

    /// The middle of a node's box.
    static Vec2 middle(const drive::Driver::NodeInfo& node) {
        return {node.box.origin.x + node.box.size.width / 2, node.box.origin.y + node.box.size.height / 2};
    }
    void back() { tapPicture("PublicUI/go_back1.png"); }
    /// Taps the node that reads `text` on the same row as the one that reads `row`.
    void tapInRow(std::string_view row, std::string_view text) {
        const auto shown = driver().nodes();
        const auto label = std::find_if(shown.begin(), shown.end(), [&](const auto& node) { return node.text == row; });
        ASSERT_NE(label, shown.end()) << "no row reads " << row;
        const float y = middle(*label).y;
        const drive::Driver::NodeInfo* nearest = nullptr;
        for (const auto& node : shown) {
            if (node.text == text && (!nearest || std::abs(middle(node).y - y) < std::abs(middle(*nearest).y - y))) {
                nearest = &node;
            }
        }
        ASSERT_NE(nearest, nullptr) << "nothing reads " << text;
        driver().tap(middle(*nearest));
        settle();
    }

    /// Writes the screen beside the programs, for a person to look at.
    void shot(const std::string& name) {
        EXPECT_TRUE(driver().shot(mirvo::test::binDir() + "/../economy-" + name + ".png"));
    }
    /// Taps a little above the node that reads `text`: the picture that the caption stands under.
    void tapAbove(std::string_view text) {
        const auto shown = driver().nodes();
        const auto label =
            std::find_if(shown.begin(), shown.end(), [&](const auto& node) { return node.text == text; });
        ASSERT_NE(label, shown.end()) << "nothing reads " << text;
        driver().tap(middle(*label) + Vec2{0, 140});
        settle();
    }
    /// How often a picture is shown on the screen.
    /// Whether every claim button of the activities lies within the width of a row's strip.
    bool claimsWithinTheirRows() {
        const auto shown = driver().nodes();
        std::vector<Rect> rows;
        for (const auto& node : shown) {
            if (node.picture == "PublicUI/activitygamehengtiao.png") {
                rows.push_back(node.box);
            }
        }
        return std::all_of(shown.begin(), shown.end(), [&rows](const auto& node) {
            return node.picture != "PublicUI/pulic_btn3.png" ||
                   std::any_of(rows.begin(), rows.end(), [&node](const Rect& row) {
                       const float middle = node.box.origin.y + node.box.size.height / 2;
                       return middle >= row.origin.y && middle <= row.origin.y + row.size.height &&
                              node.box.origin.x >= row.origin.x &&
                              node.box.origin.x + node.box.size.width <= row.origin.x + row.size.width;
                   });
        });
    }
    int countPicture(const std::string& picture) {
        const auto shown = driver().nodes();
        return static_cast<int>(
            std::count_if(shown.begin(), shown.end(), [&](const auto& node) { return node.picture == picture; }));
    }
    /// The edit boxes shown, in drawing order.
    std::vector<drive::Driver::NodeInfo> editBoxes() {
        std::vector<drive::Driver::NodeInfo> boxes;
        for (const auto& node : driver().nodes()) {
            if (node.className == "EditBox") {
                boxes.push_back(node);
            }
        }
        return boxes;
    }
    /// Types into the form's boxes, one text a box in their order; an empty text leaves a box as it is.
    void fillIn(const std::vector<std::string>& texts) {
        const auto boxes = editBoxes();
        ASSERT_EQ(boxes.size(), texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            if (!texts[k].empty()) {
                driver().tap(middle(boxes[k]));
                step(0.1);
                type(texts[k]);
            }
        }
        step(0.1);
    }
    /// How many rows of a server table answer the condition, read with the game running.
    std::int64_t countRows(const std::string& table, const std::string& condition) {
        return database()->integer("SELECT COUNT(*) FROM " + table + " WHERE " + condition).value_or(-1);
    }

    /// The balances as the server keeps them, read with the game closed.
    struct Balances {
        std::int64_t gold = 0;
        std::int64_t diamonds = 0;
        std::int64_t tickets = 0;
        std::int64_t stamina = 0;
        bool operator==(const Balances&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Balances& shown) {
        return out << shown.gold << " gold, " << shown.diamonds << " diamonds, " << shown.tickets << " tickets, "
                   << shown.stamina << " stamina";
    }
    static Balances shownBalances() { return {own()._gold, own()._diamond, own()._ticket, own()._brain}; }
    std::unique_ptr<server::Database> database() {
        return server::Database::open(profile() / "local-server" / "mirvo-server.sqlite");
    }
    Balances keptBalances() {
        auto kept = database();
        const auto column = [&](const char* name) {
            return kept->integer(std::string("SELECT ") + name + " FROM players WHERE accid = ?", kPlayerId)
                .value_or(-1);
        };
        return {column("gold"), column("diamond"), column("ticket"), column("brain")};
    }
    /// A player who has saved up: the balances are put straight into the server's keeping while the game is shut.
    void saveUp(std::int64_t gold, std::int64_t diamonds, std::int64_t tickets) {
        restartAt(0);
        database()->run("UPDATE players SET gold = ?, diamond = ?, ticket = ? WHERE accid = ?", gold, diamonds, tickets,
                        kPlayerId);
    }

    /// Milliseconds since 1970 of a local time of day, some days after the driver's usual first day.
    static std::int64_t localTime(int daysLater, int hour, int minute, int second = 0) {
        std::time_t start = 1'700'000'000;
        std::tm local{};
        localtime_r(&start, &local);
        local.tm_mday += daysLater;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
    }
};

TEST_F(EconomyJourney, EachShopTabSellsWhatTheBalanceAllowsAndTheServerKeepsTheBalances) {
    joinAs("小明");
    saveUp(3500, 20, 0);
    comeBack();
    const Balances start = shownBalances();
    press("310");
    waitFor("商     城");

    // Too little money sends nothing: a mentor costs more diamonds than the player has.
    press("导师");
    waitFor("导师塞尔卡×5");
    tapInRow("导师塞尔卡×5", "50");
    confirm("您的钻石数量不足");
    EXPECT_EQ(shownBalances(), start);

    // Five cards of the mentor bought, and of no other.
    tapInRow("导师卡雷普×5", "3000");
    confirm("购买成功!");
    EXPECT_EQ(store().m_mapItemNum[10008], 5);
    EXPECT_EQ(store().m_mapItemNum[10007] + store().m_mapItemNum[10009] + store().m_mapItemNum[10010], 0);
    EXPECT_TRUE(shows("拥有数:5"));
    EXPECT_EQ(own()._gold, start.gold - 3000);

    press("金币");
    tapInRow("金币×1000", "10");
    confirm("购买成功!");
    EXPECT_EQ(own()._gold, start.gold - 2000);
    EXPECT_EQ(own()._diamond, start.diamonds - 10);

    press("钻石");
    tapInRow("钻石×10", "1500");
    confirm("购买成功!");
    EXPECT_EQ(own()._diamond, start.diamonds);

    press("体力");
    // Each count stands inside its item's box, clear of the rim (seven hundredths of the box).
    int counts = 0;
    for (const auto& box : driver().nodes()) {
        if (box.picture != "PublicUI/wupingkuang.png") {
            continue;
        }
        for (const auto& count : driver().nodes()) {
            const Vec2 middle = count.box.origin + Vec2{count.box.size.width / 2, count.box.size.height / 2};
            if (!count.text.empty() && box.box.contains(middle)) {
                ++counts;
                EXPECT_GE(count.box.origin.y, box.box.origin.y + 0.07f * box.box.size.height) << count.text;
            }
        }
    }
    EXPECT_EQ(counts, 4) << "the stamina cap shows no count";
    tapInRow("体力×5", "10");
    confirm("购买成功!");
    EXPECT_EQ(own()._brain, start.stamina + 5);
    EXPECT_EQ(own()._diamond, start.diamonds - 10);
    back();
    EXPECT_FALSE(store()._isShopOpen);

    const Balances shown = shownBalances();
    restartAt(0);
    comeBack();
    EXPECT_EQ(shownBalances(), shown);
    EXPECT_EQ(store().m_mapItemNum[10008], 5);
    EXPECT_EQ(keptBalances(), shown);
}

TEST_F(EconomyJourney, ShakesThatLoseAndWinEarnTheirTaskAndARefusedClaimLeavesNothingForTheNextReward) {
    joinAs("小明");

    // A share from the ranking finishes the day's sharing task.
    press("304");
    waitFor("一键分享");
    press("一键分享");
    confirm("确  定"); // over the text that went to the clipboard
    step(1);
    back();
    waitFor("成长之路");

    // Shakes until one has lost and one has won, and at least three are made.
    press("305");
    waitFor("摇晃手机，神秘大礼等你拿！剩余摇奖次数：10次");
    {
        // The tip stands inside the bubble's body, clear of its rim; the tail takes the left 8 % of the picture.
        const auto shown = driver().nodes();
        const auto bubble = std::find_if(shown.begin(), shown.end(),
                                         [](const auto& node) { return node.picture == "ShakeGift/tipbg.png"; });
        const auto tip = std::find_if(shown.begin(), shown.end(), [](const auto& node) {
            return node.text == "摇晃手机，神秘大礼等你拿！剩余摇奖次数：10次";
        });
        ASSERT_NE(bubble, shown.end());
        ASSERT_NE(tip, shown.end());
        constexpr float kRoom = 30;
        EXPECT_GE(tip->box.minX(), bubble->box.minX() + 0.08f * bubble->box.size.width + kRoom);
        EXPECT_LE(tip->box.maxX(), bubble->box.maxX() - kRoom);
        EXPECT_GE(tip->box.minY(), bubble->box.minY() + kRoom);
        EXPECT_LE(tip->box.maxY(), bubble->box.maxY() - kRoom);
    }
    bool lost = false;
    bool won = false;
    int draws = 10;
    while (draws > 0 && (!lost || !won || draws > 7)) {
        driver().shake();
        step(ShakeGiftScene::kDrawSeconds + 0.5);
        --draws;
        const std::string left = std::to_string(draws) + "次";
        if (shows("好可惜呀！礼物长翅膀飞走了~剩余摇奖次数：" + left)) {
            EXPECT_EQ(countPicture("ShakeGift/baoxiang1.png"), 0);
            lost = true;
            shot("shake-lost");
            continue;
        }
        ASSERT_TRUE(shows("好厉害哦~选一个宝箱吧！剩余摇奖次数：" + left)) << "after the draw that left " << left;
        won = true;
        ASSERT_EQ(countPicture("ShakeGift/baoxiang1.png"), 3);
        shot("shake-won");
        // While the chests wait, a shake draws nothing.
        driver().shake();
        step(ShakeGiftScene::kDrawSeconds + 0.5);
        EXPECT_TRUE(shows("好厉害哦~选一个宝箱吧！剩余摇奖次数：" + left));
        EXPECT_EQ(countPicture("ShakeGift/baoxiang1.png"), 3);
        tapPicture("ShakeGift/baoxiang1.png");
        step(1.5);
        shot("shake-chests");
        step(3.5);
        EXPECT_EQ(countPicture("ShakeGift/baoxiang1.png"), 0) << "the chests go once one is opened";
        // Their place goes with them, and the tip asks for the next shake.
        EXPECT_EQ(countPicture("ShakeGift/showbg.png"), 0);
        EXPECT_TRUE(shows("摇晃手机，神秘大礼等你拿！剩余摇奖次数：" + left));
    }
    EXPECT_TRUE(lost);
    EXPECT_TRUE(won);
    EXPECT_EQ(own()._gachaNum, draws);
    const std::map<int, std::int64_t> cards = store().m_mapItemNum;
    back();
    waitFor("成长之路");

    // The task list: the sharing task is claimed from another phone meanwhile, so the server refuses it here.
    const Balances beforeClaims = shownBalances();
    press("301");
    waitFor("摇一摇礼物3次");
    shot("tasks");
    database()->run("UPDATE task_progress SET awarded = 1 WHERE accid = ? AND task_id = 106", kPlayerId);
    tapInRow("分享1次排行榜", "领取");
    confirm("已经领取过该奖励");
    EXPECT_FALSE(shows("恭喜您获得"));
    EXPECT_EQ(shownBalances(), beforeClaims);

    // The next claim's reward popup shows its own reward alone: 200 gold, and not the refused 5 diamonds.
    const int diamondPictures = countPicture("PublicUI/diamond_1.png");
    const int goldPictures = countPicture("PublicUI/gold_1.png");
    tapInRow("摇一摇礼物3次", "领取");
    waitFor("恭喜您获得");
    shot("task-reward");
    EXPECT_TRUE(shows("200"));
    EXPECT_EQ(countPicture("PublicUI/gold_1.png"), goldPictures + 1);
    EXPECT_EQ(countPicture("PublicUI/diamond_1.png"), diamondPictures);
    press("确定");
    EXPECT_EQ(own()._gold, beforeClaims.gold + 200);
    EXPECT_EQ(own()._diamond, beforeClaims.diamonds);
    EXPECT_EQ(countRows("task_progress", "task_id = 102 AND awarded = 1"), 1);
    back();

    const Balances shown = shownBalances();
    EXPECT_EQ(keptBalances(), shown);
    restartAt(0);
    EXPECT_EQ(keptBalances(), shown);
    for (const int card : {10007, 10008, 10009, 10010}) {
        EXPECT_EQ(
            database()->integer("SELECT num FROM items WHERE accid = ? AND item_id = ?", kPlayerId, card).value_or(0),
            cards.contains(card) ? cards.at(card) : 0)
            << "cards of " << card;
    }
}

TEST_F(EconomyJourney, EachExchangeFormTakesOnlyNumbersMadeOfDigitsAndSpendsTheTicketsOnlyForAFilledForm) {
    joinAs("小明");
    saveUp(0, 0, 1000);
    comeBack();
    press("308");
    waitFor("Q币5个(剩余数量:200)");

    // Q coins: an empty form, and two QQ numbers that differ, are sent back to the player.
    tapInRow("Q币5个(剩余数量:200)", "50");
    waitFor("立即兑换");
    press("立即兑换");
    confirm(ExchangeBord::kMissingText);
    fillIn({"12345678", "12345679"});
    shot("form-qq");
    press("立即兑换");
    confirm(ExchangeBord::kMismatchText);
    tapPicture("Exchange/back.png");
    EXPECT_EQ(own()._ticket, 1000);
    tapInRow("Q币5个(剩余数量:200)", "50");
    fillIn({"12345678", "12345678"});
    press("立即兑换");
    waitFor("是否确认兑换？");
    shot("exchange-confirm");
    press("确  定");
    confirm("兑换成功，我们将尽快为您处理");
    EXPECT_EQ(own()._ticket, 950);

    // Phone credit.
    press("话费");
    waitFor("话费10元(剩余数量:100)");
    shot("exchange-credit");
    tapInRow("话费10元(剩余数量:100)", "90");
    fillIn({"13812345678", "13812345678"});
    shot("form-credit");
    press("立即兑换");
    press("确  定");
    confirm("兑换成功，我们将尽快为您处理");
    EXPECT_EQ(own()._ticket, 860);

    // Goods: a phone number with spaces and a postcode with a dash are not numbers, and cost nothing.
    press("实物");
    waitFor("成语词典(剩余数量:30)");
    tapInRow("成语词典(剩余数量:30)", "120");
    fillIn({"小明", "138 1234 5678", "310000", "杭州市西湖区"});
    shot("form-goods");
    press("立即兑换");
    confirm(ExchangeBord::kMissingText);
    tapPicture("Exchange/back.png");
    tapInRow("成语词典(剩余数量:30)", "120");
    fillIn({"小明", "13812345678", "310-000", "杭州市西湖区"});
    press("立即兑换");
    confirm(ExchangeBord::kMissingText);
    tapPicture("Exchange/back.png");
    EXPECT_EQ(own()._ticket, 860);
    tapInRow("成语词典(剩余数量:30)", "120");
    fillIn({"小明", "13812345678", "310000", "杭州市西湖区"});
    press("立即兑换");
    press("确  定");
    confirm("兑换成功，我们将尽快为您处理");
    EXPECT_EQ(own()._ticket, 740);

    // The orders are recorded with their details, and the stock is lower; nothing is delivered.
    EXPECT_EQ(countRows("exchange_orders", R"(goods_id = 601 AND details = '{"QQ":12345678}')"), 1);
    EXPECT_EQ(countRows("exchange_orders", R"(goods_id = 702 AND details = '{"Tel":13812345678}')"), 1);
    EXPECT_EQ(countRows("exchange_orders",
                        R"(goods_id = 801 AND details = '{"Name":"小明","Tel":13812345678,"Postcode":310000,)"
                        R"("Address":"杭州市西湖区"}')"),
              1);
    EXPECT_EQ(countRows("exchange_orders", "1"), 3);
    EXPECT_EQ(database()->integer("SELECT stock FROM exchange_stock WHERE goods_id = 801").value_or(-1), 29);
    press("话费");
    press("实物");
    waitFor("成语词典(剩余数量:29)");
    back();

    const Balances shown = shownBalances();
    restartAt(0);
    comeBack();
    EXPECT_EQ(shownBalances(), shown);
    EXPECT_EQ(keptBalances(), shown);
}

TEST_F(EconomyJourney, EachActivityPaysInsideItsHoursOrOnceItsCountIsReachedAndNotOtherwise) {
    constexpr char kClaim[] = "GameActivitiesLayer/gameactivitylingqu.png";
    constexpr char kClaimed[] = "GameActivitiesLayer/yilinqu.png";
    constexpr char kInProgress[] = "GameActivitiesLayer/jinxingzhong.png";
    constexpr char kNotYet[] = "GameActivitiesLayer/weikaishi.png";
    constexpr char kOver[] = "GameActivitiesLayer/yijieshu.png";
    restartAt(localTime(1, 12, 30));
    joinAs("小明");
    press("311");
    waitFor("分享次数:");

    // Shares: each one that comes back counts, and the second reaches the first reward.
    EXPECT_TRUE(shows("0/20"));
    EXPECT_EQ(countPicture(kClaim), 0);
    press("前去分享");
    confirm("分享的内容已复制，可以粘贴给好友：\n轻松获取大量钻石礼品！你还在等什么?快来参加吧!");
    step(2);
    waitFor("1/20");
    EXPECT_EQ(countPicture(kClaim), 0);
    press("前去分享");
    confirm("分享的内容已复制，可以粘贴给好友：\n轻松获取大量钻石礼品！你还在等什么?快来参加吧!");
    step(2);
    waitFor("2/20");
    shot("activity-shares");
    EXPECT_EQ(countPicture(kClaim), 1);
    EXPECT_TRUE(claimsWithinTheirRows());
    const Balances start = shownBalances();
    press("100");
    confirm("分享次数达到2次,成功领取10钻石");
    EXPECT_EQ(own()._diamond, start.diamonds + 10);
    EXPECT_EQ(countPicture(kClaim), 0);
    EXPECT_EQ(countPicture(kClaimed), 1);

    // Friends: one is not ten.
    press("10087");
    waitFor("成功邀请:");
    EXPECT_TRUE(shows("1/80"));
    EXPECT_EQ(countPicture(kClaim), 0);

    // Stamina: inside the first window only the first row can be claimed.
    press("10088");
    waitFor("快来免费领取体力吧!");
    shot("activity-stamina");
    EXPECT_EQ(countPicture(kClaim), 1);
    EXPECT_EQ(countPicture(kNotYet), 2) << "the evening's windows are still to come";
    EXPECT_TRUE(claimsWithinTheirRows());
    EXPECT_EQ(countPicture(kInProgress), 0);
    press("300");
    confirm("成功领取体力10");
    EXPECT_EQ(own()._brain, start.stamina + 10);
    EXPECT_EQ(countPicture(kClaim), 0);
    EXPECT_EQ(countPicture(kClaimed), 1);
    back();

    // Nine more friends while the game is shut; at 13:01 the first window has closed.
    restartAt(localTime(1, 13, 1));
    for (int robot = 10001; robot <= 10009; ++robot) {
        database()->run("INSERT INTO friends (accid, friend_id, added_at) VALUES (?, ?, 0)", kPlayerId, robot);
    }
    comeBack();
    press("311");
    waitFor("分享次数:");
    EXPECT_EQ(countPicture(kClaimed), 1) << "the share reward stays claimed";
    press("10087");
    waitFor("10/80");
    shot("activity-friends");
    EXPECT_EQ(countPicture(kClaim), 1);
    const Balances friends = shownBalances();
    press("200");
    confirm("好友人数达到10次,成功领取10钻石");
    EXPECT_EQ(own()._diamond, friends.diamonds + 10);
    press("10088");
    waitFor("快来免费领取体力吧!");
    EXPECT_EQ(countPicture(kClaim), 0);
    EXPECT_EQ(countPicture(kClaimed), 0);
    EXPECT_EQ(countPicture(kOver), 1) << "the noon window has closed";
    EXPECT_EQ(countPicture(kNotYet), 2);
    back();

    // In the evening's last window its row pays.
    restartAt(localTime(1, 21, 0));
    comeBack();
    press("311");
    press("10088");
    waitFor("快来免费领取体力吧!");
    EXPECT_EQ(countPicture(kClaim), 1);
    const Balances evening = shownBalances();
    press("302");
    confirm("成功领取体力10");
    EXPECT_EQ(own()._brain, evening.stamina + 10);
    back();

    const Balances shown = shownBalances();
    restartAt(localTime(1, 21, 30));
    comeBack();
    EXPECT_EQ(shownBalances(), shown);
    EXPECT_EQ(keptBalances(), shown);
}

TEST_F(EconomyJourney, TheTenthLevelPassedStartsTheAchievementsTutorialWhichEndsWearingTheFirstTitle) {
    joinAs("小明");
    // A player who has passed nine levels and learnt the growth road before.
    restartAt(0);
    database()->run("INSERT OR REPLACE INTO achievement_counters (accid, slot, value) VALUES (?, 1, 9)", kPlayerId);
    database()->run("INSERT OR REPLACE INTO tutorials_done (accid, guide_type, done_at) VALUES (?, 2, 0)", kPlayerId);
    comeBack();
    EXPECT_TRUE(shows("初出茅庐"));

    // The tenth level passed reaches the first achievement.
    press("314");
    waitFor("ET幼儿园");
    tapAbove("ET幼儿园");
    press("101");
    answerTheBoard();
    waitFor("达成成就", 20);
    EXPECT_TRUE(shows("我是新手我怕谁"));
    shot("achievement-reached");
    // A tap the moment it opens closes it: nothing that the level's report to the server raised lies over it.
    press("确 定");
    EXPECT_FALSE(shows("达成成就"));
    EXPECT_EQ(database()->integer("SELECT value FROM achievement_counters WHERE accid = ? AND slot = 1", kPlayerId),
              10);
    // The result, the school's levels and the map each go back to where they came from.
    for (int screens = 0; screens < 3 && driver().sceneClass() != "MainMenuScene"; ++screens) {
        tapPicture(countPicture("PublicUI/go_back1.png") > 0 ? "PublicUI/go_back1.png" : "PublicUI/go_back.png");
        step(1);
    }
    ASSERT_EQ(driver().sceneClass(), "MainMenuScene");

    // The tutorial: the menu points at the achievements, the pages at the first badge, its details at "使 用".
    readTheStory();
    press("300");
    readTheStory();
    shot("achievement-tutorial");
    tapPicture("AchieveMenu1.png");
    waitFor("在成长之路中通关成功10次");
    readTheStory();
    press("使 用");
    readTheStory();
    EXPECT_EQ(store()._userData._PlayerZoneInfo._title, 1);

    // An achievement not reached shows how far it is, and cannot be worn.
    tapPicture("AchieveMenu2.png");
    waitFor("在成长之路中通关成功50次");
    EXPECT_TRUE(shows("完成度:20%"));
    EXPECT_FALSE(shows("使 用"));
    shot("achievement-details");
    press("确 定");
    back();
    waitFor("我是新手我怕谁");

    // The server wears it too.
    restartAt(0);
    EXPECT_EQ(database()->integer("SELECT title FROM players WHERE accid = ?", kPlayerId), 1);
    comeBack();
    EXPECT_TRUE(shows("我是新手我怕谁"));
    EXPECT_FALSE(shows("初出茅庐"));
}

} // namespace
} // namespace mirvo::test
