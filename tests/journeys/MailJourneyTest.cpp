// The mail box's collection of every mail at once, refused when a mail has gone meanwhile and tried again on the
// list as it stands, on the game's own servers.

#include "journeys/Journey.h"

#include "game/model/DataManagement.h"
#include "server/Database.h"

#include <algorithm>

namespace mirvo::test {
namespace {

/// The first visitor of a fresh server.
constexpr std::uint32_t kPlayerId = 10000001;

/// A currency as a mail carries it: the kind of the mail, and the item it gives.
struct Currency {
    int mailKind;
    int itemType;
};
constexpr Currency kGold{3, 1};
constexpr Currency kDiamonds{4, 2};

class MailJourney : public Journey {
protected:
    static const OwnInformation& own() { return DataManagement::getInstance()->_userData._OwnInformation; }

    /// A tap, and the moment that the wait overlay of its request lingers after the answer.
    void press(std::string_view textOrTag) {
        tap(textOrTag);
        settle();
    }
    int countPicture(const std::string& picture) {
        const auto shown = driver().nodes();
        return static_cast<int>(
            std::count_if(shown.begin(), shown.end(), [&](const auto& node) { return node.picture == picture; }));
    }

    std::unique_ptr<server::Database> database() {
        return server::Database::open(profile() / "local-server" / "mirvo-server.sqlite");
    }
    /// A mail of the operator's with gold or diamonds, sent with the welcome mails.
    void send(const Currency& currency, int amount, const std::string& body) {
        database()->run("INSERT INTO mails (accid, mail_type, sys_mail_type, title, body, sent_at, item_type, amount) "
                        "SELECT ?, 1, ?, '系统奖励', ?, MAX(sent_at), ?, ? FROM mails WHERE accid = ?",
                        kPlayerId, currency.mailKind, body, currency.itemType, amount, kPlayerId);
    }
};

TEST_F(MailJourney, CollectingAllIsRefusedWhenAMailHasGoneAndTheRetryCollectsWhatIsLeftOnce) {
    joinAs("小明");
    restartAt(0);
    send(kGold, 300, "送上300金币");
    send(kDiamonds, 20, "送上20钻石");
    comeBack();
    const OwnInformation start = own();

    press("303");
    waitFor("送上300金币");
    EXPECT_TRUE(shows("送上20钻石"));
    // The gold is collected on another phone while this one shows it.
    database()->run("DELETE FROM mails WHERE accid = ? AND amount = 300", kPlayerId);
    press("一键领取");
    waitFor("信息不存在");
    press("确  定");
    EXPECT_FALSE(shows("恭喜您获得"));
    EXPECT_EQ(own()._gold, start._gold);
    EXPECT_EQ(own()._diamond, start._diamond);
    EXPECT_EQ(own()._brain, start._brain);

    // The list asked for again holds what is left, and the retry collects it, nothing more and nothing twice.
    press("好友邮件");
    press("系统邮件");
    waitFor("送上20钻石");
    EXPECT_FALSE(shows("送上300金币"));
    const int goldPictures = countPicture("PublicUI/gold_1.png");
    press("一键领取");
    waitFor("恭喜您获得");
    EXPECT_EQ(countPicture("PublicUI/gold_1.png"), goldPictures) << "no gold in the reward";
    EXPECT_TRUE(shows("20"));
    press("确定");
    EXPECT_EQ(own()._gold, start._gold);
    EXPECT_EQ(own()._diamond, start._diamond + 20);
    EXPECT_EQ(own()._brain, start._brain + 5) << "and the operator's welcome stamina";
    EXPECT_FALSE(shows("送上20钻石"));
    press("一键领取");
    waitFor("您没有邮件可领取");
    press("确  定");

    const auto kept = database();
    EXPECT_EQ(kept->integer("SELECT diamond FROM players WHERE accid = ?", kPlayerId).value_or(-1), own()._diamond);
    EXPECT_EQ(kept->integer("SELECT gold FROM players WHERE accid = ?", kPlayerId).value_or(-1), own()._gold);
    EXPECT_EQ(kept->integer("SELECT COUNT(*) FROM mails WHERE accid = ? AND sys_mail_type IN (1, 3, 4)", kPlayerId)
                  .value_or(-1),
              0);
}

} // namespace
} // namespace mirvo::test
