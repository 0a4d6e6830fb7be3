/*
 * Sends a share to the host app and counts it once it is done. C_shareCallToJave() composes the
 * text, saves the picture to a file, tells the platform server and then calls the host;
 * GoBackmessage() does the counting as a separate step.
 */
#include "game/kit/Sharing.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NotificationCentre.h"
#include "engine/RenderToImage.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "game/kit/HostBridge.h"
#include "game/model/Outbox.h"
#include "game/model/SettingsKeys.h"

#include <array>
#include <string_view>

namespace mirvo {
namespace {

/// The text of each kind; "%s" marks where the caller's text goes, in the kinds that take one.
constexpr std::array<std::string_view, 14> kShareTexts = {
    "我已经超越了%s位好友，敢来与我一战么？",
    "我的智慧值已经达到了%s点，我离智慧女神越来越近了!",
    "我在万人PK中已经%s连胜了，你们都弱爆了!",
    "我在万人PK中已经连败%s场了，我其实是来打酱油的~",
    "连续通关中，根本停不下来~",
    "毕业啦！还换了一套崭新的服装，快来看看吧~",
    "这关好难，快来帮帮我吧!",
    "跟别人PK每次都能轻松获胜，一起来玩吧~",
    "我竟然答不赢TA，快来帮我打败TA!",
    "这么轻松就进了全国前100名，赢取教育基金指日可待!",
    "轻松赢取了百元教育基金！你还在等什么?",
    "我刚刚得到了%s成就，整个人都高大上了!",
    "拥有%s称号，身份与地位的象征!",
    "轻松获取大量钻石礼品！你还在等什么?快来参加吧!",
};

} // namespace

std::string shareText(Shared_ kind, const std::string& text) {
    // The sign is tested before the cast, which would turn a negative kind into a huge index.
    // Kinds 0 to 13 pass.
    if (kind < 0 || static_cast<std::size_t>(kind) >= kShareTexts.size()) {
        return {};
    }
    std::string shared(kShareTexts[static_cast<std::size_t>(kind)]);
    if (const auto gap = shared.find("%s"); gap != std::string::npos) {
        // Only the first gap is filled, in one replacement, so a "%s" inside the caller's text
        // stays as it is. Win streak with "5" gives "我在万人PK中已经5连胜了,你们都弱爆了!"; a kind without a gap
        // ignores the text.
        shared.replace(gap, 2, text);
    }
    return shared;
}

void C_share::C_shareCallToJave(Shared_ kind, int unused, const std::string& text) {
    (void)unused;
    const std::string shared = shareText(kind, text);
    auto picture = Sprite::create(kSharePicture);
    picture->setAnchorPoint({0, 0});
    if (!saveNodeToPng(*picture, kShareFile)) {
        log::warning("The share picture could not be saved; the share goes on without a fresh one");
    }
    // The path is passed on even when saving failed, and may then name the file of an earlier
    // share.
    const std::string path = (FileUtils::getInstance()->writablePath() / kShareFile).string();
    Zanting();
    CallToJava::genInstance()->CalltoJava(HOST_SHARE, HOST_SHARE, shared, path);
}

void C_share::Zanting() {
    msg::HeartbeatAction away;
    away.set_is_suspend(0);
    sendRequest(ConnectionKind::Platform, MessageId::HeartbeatAction, away);
}

void C_share::C_WeixinDeglu() {
    CallToJava::genInstance()->CalltoJava(HOST_OPEN_SOCIAL_APP, HOST_OPEN_SOCIAL_APP, "", "");
}

void C_share::GoBackmessage() {
    Settings& settings = *Settings::getInstance();
    // An unset count reads as 0, so the first share stores 1. It is stored before the notification
    // goes out, so an observer that reads the setting finds the new number.
    settings.setInt(keys::kMakeFriendNum, settings.getInt(keys::kMakeFriendNum, 0) + 1);
    sendRequest(ConnectionKind::Platform, MessageId::AddShareNumReq, msg::AddShareNumReq());
    NotificationCentre::getInstance()->post(kNotificationPlayerAddSharedNum);
}

} // namespace mirvo
