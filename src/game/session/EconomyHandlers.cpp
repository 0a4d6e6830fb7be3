// The economy: the pushed totals of the four currencies, buying, the exchange goods, the two replies of the
// shake-the-phone gift, activity rewards and gift codes.

#include "engine/Log.h"
#include "game/kit/MoneyBar.h"
#include "game/session/NetWorkManager.h"
#include "game/session/SessionNotifications.h"
#include "game/session/SessionSupport.h"

namespace mirvo {

namespace {

constexpr char kGiftCodeDoneText[] = "兑换成功,奖励已发送到您的邮箱";
constexpr std::uint32_t kShakeWon = 1;

/// A pushed total replaces the stored one. A push for no account or another one, or without its amount, changes
/// nothing: the client never works a balance out itself, and a missing amount is not a balance of 0.
template <class Push>
bool storeTotal(const Push& push, bool hasAmount, std::uint32_t amount, std::int64_t& total) {
    const auto own = static_cast<std::uint32_t>(store()._userData._OwnInformation._accid);
    if (push.accid() == 0 || push.accid() != own || !hasAmount) {
        return false;
    }
    total = amount;
    return true;
}

} // namespace

void NetWorkManager::receiveUpdateGoldID(int length, const std::string& body) {
    msg::UpdateGold push;
    if (session::parse(push, length, body) &&
        storeTotal(push, push.has_gold(), push.gold(), store()._userData._OwnInformation._gold)) {
        session::postBare(kUpdateGold);
    }
}

void NetWorkManager::receiveUpdateDiamondID(int length, const std::string& body) {
    msg::UpdateDiamond push;
    if (session::parse(push, length, body) &&
        storeTotal(push, push.has_diamond(), push.diamond(), store()._userData._OwnInformation._diamond)) {
        session::postBare(kUpdateDiamond);
    }
}

void NetWorkManager::receiveUpdateBrainID(int length, const std::string& body) {
    msg::UpdateBrain push;
    if (session::parse(push, length, body) &&
        storeTotal(push, push.has_brain(), push.brain(), store()._userData._OwnInformation._brain)) {
        session::postBare(kUpdateStamina);
    }
}

void NetWorkManager::receiveUpdateTicketID(int length, const std::string& body) {
    msg::UpdateTicket push;
    if (session::parse(push, length, body) &&
        storeTotal(push, push.has_ticket(), push.ticket(), store()._userData._OwnInformation._ticket)) {
        session::post(kUpdateTicket);
    }
}

void NetWorkManager::receiveGetCommodityListRespID(int length, const std::string& body) {
    msg::GetCommodityListResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    DataManagement& store = mirvo::store();
    // A list that comes late, for a kind the player has left, is not the goods of the tab shown.
    if (reply.has_type() && static_cast<int>(reply.type()) != store._mallKindAsked) {
        return;
    }
    store.ClearMallVctor();
    Mall& mall = store._userData._mall;
    for (const msg::CommodityInfo& goods : reply.c_list()) {
        mall.v_id.push_back(static_cast<int>(goods.id()));
        mall.v_name.push_back(goods.name());
        mall.v_price.push_back(goods.price());
        mall.v_award.push_back(static_cast<int>(goods.award()));
        mall.v_flag.push_back(0);
        mall.v_amount.push_back(goods.amount());
        mall.v_num.push_back(goods.num());
    }
    session::post(kNotificationMallList);
}

void NetWorkManager::receiveBuyProp(int length, const std::string& body) {
    msg::BuyCommodityResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        session::post(kNotificationBuyProp);
    }
}

void NetWorkManager::receiveGachaRespID(int length, const std::string& body) {
    msg::GachaResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    UserData& user = store()._userData;
    user._OwnInformation._gachaNum = reply.off_gacha_num();
    user._isShakeDone = reply.isgacha() == kShakeWon;
    user._isShakeAllowed = true;
}

void NetWorkManager::receiveGachaRewardRespID(int length, const std::string& body) {
    msg::GachaRewardResp reply;
    if (!session::parse(reply, length, body)) {
        return;
    }
    // A refused chest shows no tip: the screen wakes with no cards.
    if (reply.result() == 0) {
        // The screen shows the rewards of this chest, not what an earlier one left behind.
        gachaRewardKinds.clear();
        gachaRewardCounts.clear();
        for (const msg::GachaInfo& reward : reply.gacha_list()) {
            gachaRewardKinds.push_back(session::awardKind(reward.type(), reward.id()));
            gachaRewardCounts.push_back(reward.num());
        }
    }
    // The shake-gift screen wakes up in either case.
    store()._userData._isRewardAllowed = true;
}

void NetWorkManager::receiveGetActivityAwardRespID(int length, const std::string& body) {
    msg::GetActivityAwardResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        session::postBare(kNotificationActivityAward);
    }
}

void NetWorkManager::receiveAddShareNumResp(int length, const std::string& body) {
    msg::AddShareNumResp reply;
    if (session::parse(reply, length, body) && reply.result() != 0) {
        log::warning("The server did not count a share: result {}", reply.result());
    }
}

void NetWorkManager::receiveGetPrivilegeCodeAwardRespID(int length, const std::string& body) {
    msg::GetPrivilegeCodeAwardResp reply;
    if (session::parse(reply, length, body) && session::succeeded(reply)) {
        session::showTip(kGiftCodeDoneText);
    }
}

} // namespace mirvo
