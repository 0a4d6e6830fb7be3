// The cards of a friend, another player and a robot, the statistics every card shows, the picture with the
// back and follow buttons, and the card's label builders.

#include "engine/NineSliceSprite.h"
#include "engine/Random.h"
#include "game/kit/Builders.h"
#include "game/kit/PlayerPictures.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/screens/social/PlayerInfo.h"
#include "game/screens/social/SocialTexts.h"
#include "game/session/SessionNotifications.h"

#include <array>
#include <cstdlib>

namespace mirvo {
namespace {

constexpr char kBackdrop[] = "Background/most_bg.png";
constexpr char kLabelBacking[] = "PublicUI/wenzidibeijingxianshi.png";
constexpr char kPictureFrame[] = "PublicUI/pop_up.png";
constexpr char kRowStrip[] = "facePic/facePIchangtiao.png";
constexpr char kPanel[] = "PublicUI/activitydise.png";
constexpr char kHalo[] = "facePic/guanghuan.png";
/// The panel behind the name and the figures, in multiples of the visible centre, and its scale.
constexpr Vec2 kTopPanelAt{1.46f, 1.36f};
constexpr Vec2 kTopPanelScale{4.8f, 8.6f};
/// Where the name and the figures begin, in multiples of the visible centre's x, and how far from the panel's
/// right end they stop at most.
constexpr float kFiguresX = 1.1f;
constexpr float kPanelMargin = 24;
constexpr int kNameZ = 3;
constexpr int kBackingZ = 2;
constexpr int kDecorationZ = 1;
constexpr int kStripZ = 5;
constexpr int kHaloZ = 3;
constexpr int kButtonMenuZ = 4;

constexpr Color3B kPaleBlue{186, 222, 251};
constexpr Color3B kTitleBlue{72, 166, 242};
constexpr Color3B kGreen{0, 255, 0};

/// The fixed figure of the guided duel's robot, and of a card without a player.
constexpr int kFixedFigure = 3;
constexpr int kOwnFigure = 0;
constexpr int kViewedFigure = 1;

/// The tables that a random robot's statistics are drawn from.
constexpr std::array<std::uint32_t, 8> kRobotRanks{89, 266, 377, 499, 67, 4689, 3201, 5678};
constexpr std::array<std::uint32_t, 8> kRobotLevels{90008, 60008, 90001, 20001, 90008, 90006, 90007, 90005};
// RobotrandomGameData takes up to 199 off the drawn duels to get the wins, so an entry below 199
// could make that unsigned difference wrap round to a huge number. The smallest one here is 280.
constexpr std::array<std::uint32_t, 8> kRobotDuels{280, 2706, 2231, 647, 995, 1121, 4441, 678};
constexpr std::array<std::uint32_t, 9> kRobotCompetitions{180, 2401, 203, 247, 195, 161, 2441, 178, 708};

/// A point given in multiples of the visible centre.
Vec2 ofCentre(float x, float y) {
    const Vec2 centre = VisibleRect::center();
    return {x * centre.x, y * centre.y};
}

// The cast to unsigned keeps the remainders taken from a draw at zero or above; a negative one
// would be an index outside the tables.
std::uint32_t nextDraw() {
    return static_cast<std::uint32_t>(random().next());
}

// Joins the three texts into one label whose top left corner stands at the position, because of
// the anchor {0, 1}. An empty first text means no label and a null result, even when the other two
// hold something. The returned pointer is good only while the node keeps the label.
Label* makeLabel(Node& node, const std::string& text1, const std::string& text2, const std::string& text3,
                 Vec2 position, float fontSize, Color3B colour, int z) {
    if (text1.empty()) {
        return nullptr;
    }
    auto label = Label::create(text1 + text2 + text3, fontSize);
    label->setColor(colour);
    label->setAnchorPoint({0, 1});
    label->setPosition(position);
    node.addChild(label, z);
    return label.get();
}

} // namespace

Label* PlayerInfo::addLabel(Node& node, const std::string& text1, const std::string& text2, const std::string& text3,
                            Vec2 position, float fontSize, Color3B colour) {
    return makeLabel(node, text1, text2, text3, position, fontSize, colour, 0);
}

Label* PlayerInfo::addLabelname(Node& node, const std::string& text1, const std::string& text2,
                                const std::string& text3, Vec2 position, float fontSize, Color3B colour) {
    return makeLabel(node, text1, text2, text3, position, fontSize, colour, kNameZ);
}

Label* PlayerInfo::addLabelYinying(Node& node, const std::string& text1, const std::string& text2,
                                   const std::string& text3, Vec2 position, float fontSize, Color3B colour) {
    Label* label = makeLabel(node, text1, text2, text3, position, fontSize, colour, 0);
    if (label) {
        auto backing = NineSliceSprite::create(kLabelBacking);
        // The backing takes its size from the finished label. A label 60 high gets a backing 78
        // high, and the anchor at 0.9 puts its upper edge 7.8 above the text and its lower edge
        // 10.2 below it.
        const Size size = label->contentSize();
        backing->setContentSize({size.width, 1.3f * size.height});
        backing->setAnchorPoint({0, 0.9f});
        backing->setPosition(position);
        node.addChild(backing, kBackingZ);
    }
    return label;
}

void PlayerInfo::addCardFrame() {
    addSprite(*m_contentLayer, kBackdrop, VisibleRect::center(), {.scale = kBackdropScale});
    // The frame can come back null, and the card then goes on without it and its title.
    if (auto frame = GameCapacity::createBigFrame("个人中心")) {
        frame->setPosition(0, 0);
        m_contentLayer->addChild(frame);
    }
}

void PlayerInfo::addCardDecoration() {
    const Vec2 centre = VisibleRect::center();
    auto frame = NineSliceSprite::create(kPictureFrame);
    frame->setContentSize({0.84f * centre.x, 0.8f * centre.y});
    frame->setPosition(ofCentre(0.62f, 1.36f));
    m_contentLayer->addChild(frame, kDecorationZ);
    // Six strips, from 0.8 down to 0.2 of the centre's height. They lie 0.07 to 0.08 below the
    // tops of the six text lines in addStatistics, so a line moved there needs its strip moved
    // here.
    for (int i = 0; i < 6; ++i) {
        addSprite(*m_contentLayer, kRowStrip, ofCentre(1.0f, 0.8f - 0.12f * static_cast<float>(i)),
                  {.slot = {.z = kStripZ}});
    }
    auto topPanel =
        addSprite(*m_contentLayer, kPanel, ofCentre(kTopPanelAt.x, kTopPanelAt.y), {.slot = {.z = kDecorationZ}});
    topPanel->setScale(kTopPanelScale.x, kTopPanelScale.y);
    auto statisticsPanel = addSprite(*m_contentLayer, kPanel, ofCentre(1.0f, 0.53f), {.slot = {.z = kDecorationZ}});
    statisticsPanel->setScale(10.4f, 8.1f);
}

// Draws the card as it stands, so the caller has to settle the values first, _gameNum included.
// The labels hold finished text and don't follow later changes to the record.
void PlayerInfo::addStatistics(const PlayerZoneInfo& card) {
    Node& layer = *m_contentLayer;
    addLabel(layer, getAchieveStr(static_cast<int>(card._title)), "", "", ofCentre(kFiguresX, 1.48f), 55, kTitleBlue);
    // A figure of ten digits still ends inside the panel.
    const float panelRight =
        ofCentre(kTopPanelAt.x, 0).x + 0.5f * kTopPanelScale.x * Sprite::create(kPanel)->contentSize().width;
    // With a visible centre at x = 540 and a panel picture 100 wide, the panel ends at 788.4 + 240
    // = 1028.4. The margin of 24 and the start at 594 leave 410.4 for a figure.
    const float room = panelRight - kPanelMargin - ofCentre(kFiguresX, 0).x;
    for (Label* figure :
         {addLabel(layer, "智慧:", std::to_string(card._wisdom), "", ofCentre(kFiguresX, 1.36f), 55, kYellow),
          addLabel(layer, "全国排名:", std::to_string(card._rank), "", ofCentre(kFiguresX, 1.24f), 55, kGreen)}) {
        // Both captions are non-empty literals, so addLabel can't have returned null for either
        // figure.
        fitFontToWidth(*figure, room);
    }

    // The value has a place of its own and doesn't move with the caption's width, so a longer
    // caption needs its valueAt.x set by hand. Seven rows fill six lines, as the two PK rows share
    // the height 0.63.
    struct Row {
        const char* caption;
        Vec2 captionAt;
        std::string value;
        const char* unit;
        Vec2 valueAt;
    };
    const Row rows[] = {
        {"游戏总次数:", {0.22f, 0.88f}, std::to_string(card._gameNum), "次", {0.78f, 0.88f}},
        {"成长之路:", {0.22f, 0.75f}, growthRoadText(card._level), "关", {0.68f, 0.75f}},
        {"万人PK:", {0.22f, 0.63f}, std::to_string(card._pkNum), "次", {0.59f, 0.63f}},
        {"万人PK胜率:", {1.1f, 0.63f}, winRateText(card._pkWinNum, card._pkNum), "%", {1.65f, 0.63f}},
        {"全民竞技:", {0.22f, 0.51f}, std::to_string(card._fdNum), "场", {0.68f, 0.51f}},
        {"本周最大连胜:", {0.22f, 0.4f}, std::to_string(card._pkWeekUp), "场", {0.86f, 0.4f}},
        {"本周最大连败:", {0.22f, 0.28f}, std::to_string(card._pkWeekDown), "场", {0.86f, 0.28f}},
    };
    for (const Row& row : rows) {
        addLabelYinying(layer, row.caption, "", "", ofCentre(row.captionAt.x, row.captionAt.y), 50, kWhite);
        addLabel(layer, row.value, row.unit, "", ofCentre(row.valueAt.x, row.valueAt.y), 50, kGreen);
    }
}

// Reads _OtherZoneInfo, which must already hold the player to show. The two observers let a
// notification from elsewhere start the adding or the deleting while the card is open.
void PlayerInfo::AddPlayerMyFriendZone() {
    m_isBuilt = true;
    observe(kNotificationAddFriendFromZone, [this](const Value&) { httpGetMessage_addplayer(); });
    observe(kNotificationDeleteFriend, [this](const Value&) { htttGetMessage_delatefriend(); });
    AddFacePicAndCut();
    addCardFrame();
    const PlayerZoneInfo& card = store()._userData._OtherZoneInfo;
    addLabel(*m_contentLayer, "ID:", std::to_string(card._accid), "", ofCentre(1.1f, 1.6f), 55, kPaleBlue);
    addLabelname(*m_contentLayer, card._nickname, "", "", ofCentre(1.1f, 1.72f), 55, kPaleBlue);
    addStatistics(card);
    addCardDecoration();
}

// Completes the shared record for the robot of m_accid: name, gender, icon and wisdom come from
// the robot table, the other figures from RobotrandomGameData. Without a table, or an entry for
// this id, the id alone is written.
void PlayerInfo::describeRobot() {
    PlayerZoneInfo& card = store()._userData._OtherZoneInfo;
    // The robot's own id, always: the record may still hold the last player looked at.
    card._accid = static_cast<std::uint32_t>(m_accid);
    if (m_rankedRow) {
        return; // the row the player tapped shows the robot as the list knows it
    }
    const auto robots = store().GetQuestionList().find(QuestionBankCache::kRobotTableKey);
    if (!robots) {
        return;
    }
    const auto found = robots->find(std::to_string(m_accid));
    if (found == robots->end()) {
        return;
    }
    // A missing column reads as an empty string, which atoi turns into 0.
    const auto text = [&found](const char* column) {
        const auto value = found->second.find(column);
        return value == found->second.end() ? std::string() : value->second;
    };
    card._nickname = text("nickname");
    card._gender = static_cast<std::uint32_t>(std::atoi(text("gender").c_str()));
    card._iconId = std::atoi(text("icon_id").c_str());
    card._wisdom = static_cast<std::uint32_t>(std::atoi(text("wisdom").c_str()));
}

// An isSpecial of 1 gives the tutorial robot's fixed figures, other values the robot of m_accid
// with random statistics. The record has to be filled before AddFacePicAndCut and addStatistics,
// because both read it.
void PlayerInfo::robotZone(int isSpecial) {
    m_isBuilt = true;
    addCardFrame();
    PlayerZoneInfo& card = store()._userData._OtherZoneInfo;
    if (isSpecial == 1) {
        card._accid = kTutorialRobotId;
        card._nickname = "别人家的孩子";
        card._wisdom = 693;
        card._rank = 99999;
        card._level = 90008;
        card._pkWinNum = 280;
        card._pkNum = 300;
        card._fdNum = 99;
        card._pkWeekUp = 20;
        card._pkWeekDown = 1;
        card._title = 12;
    } else {
        describeRobot();
        RobotrandomGameData();
    }
    // Derived after either branch has set both parts: 300 duels and 99 competitions give the
    // tutorial's robot 399 games.
    card._gameNum = card._pkNum + card._fdNum;
    AddFacePicAndCut();
    addLabel(*m_contentLayer, "ID:", std::to_string(card._accid), "", ofCentre(1.1f, 1.6f), 55, kPaleBlue);
    addLabel(*m_contentLayer, card._nickname, "", "", ofCentre(1.1f, 1.72f), 55, kPaleBlue);
    addStatistics(card);
    addCardDecoration();
}

void PlayerInfo::RobotrandomGameData() {
    PlayerZoneInfo& card = store()._userData._OtherZoneInfo;
    card._rank = kRobotRanks[nextDraw() % kRobotRanks.size()];
    card._level = kRobotLevels[nextDraw() % kRobotLevels.size()];
    card._pkNum = kRobotDuels[nextDraw() % kRobotDuels.size()];
    // For 280 duels a draw of 345 takes off 145 and leaves 135 wins; the wins can't exceed the
    // duels.
    card._pkWinNum = card._pkNum - nextDraw() % 200;
    card._fdNum = kRobotCompetitions[nextDraw() % kRobotCompetitions.size()];
    card._pkWeekUp = nextDraw() % 5;
    card._pkWeekDown = nextDraw() % 5;
    // Gives 0 to 11, so a drawn title is never the 12 of the tutorial's robot.
    card._title = nextDraw() % 12;
}

void PlayerInfo::AddFacePicAndCut() {
    const PlayerZoneInfo& viewed = store()._userData._OtherZoneInfo;
    const std::int64_t ownId = store()._userData._PlayerZoneInfo._accid;
    int who = kViewedFigure;
    // The tutorial's robot comes first, whichever card shows it.
    if (m_accid == kTutorialRobotId) { // NOLINT(bugprone-branch-clone)
        who = kFixedFigure;
    } else if (m_mode == kOwnCard) {
        who = kOwnFigure;
    } else if (viewed._accid == 0) {
        who = kFixedFigure;
    }
    const std::string figure = TongguotypeGetNowStringPic(who, false);

    auto menu = addMenu(*m_contentLayer, {.z = kButtonMenuZ, .tag = kButtonMenuTag});
    auto picture = addButton(*menu, figure, "", ofCentre(0.625f, 1.38f), [this](MenuItem&) { AddShowplacePlayerPic(); },
                             {.scale = 0.9f});
    // The halo follows the picture button sideways, but its height is a separate share of the
    // screen and has to be adjusted by hand.
    addSprite(*m_contentLayer, kHalo, {picture->position().x, 0.605f * VisibleRect::top().y}, {.slot = {.z = kHaloZ}});
    addButton(*menu, kBackButton, "", {0.937f * VisibleRect::right().x, 0.9358f * VisibleRect::top().y},
              [this](MenuItem&) { BackMenu(); }, {.slot = {.tag = kBackTag}});
    // Created whichever card calls this, so m_followItem is set even where the button stays
    // hidden.
    m_followItem =
        addButton(*menu, kActionButton, m_mode == kFriendCard ? "取消关注" : "添加关注", ofCentre(1.48f, 1.05f),
                  [this](MenuItem&) { Chuliaddfriend(); }, {.fontSize = 70, .pressedFontSize = 63, .scale = 0.6364f});
    // A robot's card has a non-zero id in the record, so the test for an empty record doesn't stop
    // it; the comparisons of m_accid with the tutorial's robot and the first player account do.
    // The comparison with ownId covers the player's own id met on another card.
    const bool canFollow = m_mode != kOwnCard && viewed._accid != 0 && m_accid != ownId &&
                           m_accid != kTutorialRobotId && m_accid > kFirstPlayerAccountId;
    m_followItem->setVisible(canFollow);
    m_followItem->setEnabled(canFollow);
}

} // namespace mirvo
