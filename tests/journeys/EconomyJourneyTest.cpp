// The economy played by touch on the game's own servers: the shop's four tabs, the tasks, the shake gift, the
// ticket exchange and its forms, the achievements and their tutorial, and the activities, with the balances
// that the server keeps seen again after the game starts afresh.

#include "journeys/Journey.h"

#include "game/model/DataManagement.h"
#include "server/Database.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

namespace mirvo::test {
namespace {

/// The first visitor of a fresh server.
constexpr std::uint32_t kPlayerId = 10000001;

class EconomyJourney : public Journey {
protected:
    static DataManagement& store() { return *DataManagement::getInstance(); }
    static const OwnInformation& own() { return store()._userData._OwnInformation; }

    /// The wait overlay of a request lingers a moment after the answer, and replies are handled shortly after.
    void settle() { step(0.5); }
    void press(std::string_view textOrTag) {
        tap(textOrTag);
        settle();
    }
    bool shows(std::string_view text) { return driver().waitFor(text, 0); }
    /// A tip read and closed.
    void confirm(std::string_view text) {
        waitFor(text);
        press("确  定");
    }

    /// The middle of a node's box.
    static Vec2 middle(const drive::Driver::NodeInfo& node) {
        return {node.box.origin.x + node.box.size.width / 2, node.box.origin.y + node.box.size.height / 2};
    }
    /// Taps the topmost node that shows the picture.
    void tapPicture(const std::string& picture) {
        const auto shown = driver().nodes();
        const auto found =
            std::find_if(shown.rbegin(), shown.rend(), [&](const auto& node) { return node.picture == picture; });
        ASSERT_NE(found, shown.rend()) << "no " << picture;
        driver().tap(middle(*found));
        settle();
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

    /// A new visitor with a name, on the main menu past its notices and the day's sign-in.
    void join() {
        waitFor("快速登录");
        press("快速登录");
        waitFor("GO");
        tap("请输入昵称");
        type("小明");
        press("GO");
        passTheNotices();
    }
    void comeBack() {
        waitFor("开始游戏");
        press("开始游戏");
        passTheNotices();
    }
    void passTheNotices() {
        waitFor("成长之路");
        settle();
        if (shows("知道了")) {
            press("知道了");
        }
        if (shows("领取奖励")) {
            press("领取奖励");
            waitFor("恭喜您获得");
            press("确定");
            press("关 闭");
        }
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
    join();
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

} // namespace
} // namespace mirvo::test
