// The result screen's friend ranking on the duel's topic, and its five buttons: back, another topic, sharing,
// another opponent and a rematch. A duel against a robot is left with a message of its own.

#include "engine/DigitLabel.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/HeadPortraits.h"
#include "game/kit/Routes.h"
#include "game/kit/Sharing.h"
#include "game/kit/VisibleRect.h"
#include "game/model/DataManagement.h"
#include "game/model/Outbox.h"
#include "game/screens/duel/ChoseTopicScene.h"
#include "game/screens/duel/DuelCommon.h"
#include "game/screens/duel/MatchPlayerScene.h"
#include "game/screens/duel/OverTest.h"
#include "game/session/SessionNotifications.h"

#include <fmt/format.h>

#include <algorithm>

namespace mirvo {
namespace {

constexpr int kMatchAtRandom = 1;
constexpr int kMatchPlayer = 2;
constexpr int kMatchRobot = 4;
constexpr int kButtonZ = 10;
constexpr int kRankingZ = 11;
constexpr int kStopInputZ = 10000;
constexpr Size kRankCell{198, 208};
constexpr std::size_t kShownRanks = 5;
/// Account ids below this belong to robots, whose portrait is the robot's.
constexpr std::uint32_t kFirstPlayerId = 20000;

/// The five buttons: picture, caption, and where they stand as fractions of the centre's x and the top's y.
struct ResultButton {
    const char* picture;
    const char* caption;
    Vec2 at;
    void (OverTest::*action)();
};

std::int64_t topicWisdom(FriendData& row) {
    return row.m_mapWisdom[store()._topicType];
}

} // namespace

void OverTest::CreatePVPResult() {
    static constexpr ResultButton kButtons[] = {
        {"PublicUI/go_back.png", "", {0.2f, 0.95f}, &OverTest::goBack},
        {kActionButton, "换个话题", {0.53f, 0.06f}, &OverTest::changeTopic},
        {kActionButton, "分享本局", {1.47f, 0.06f}, &OverTest::shareGame},
        // The upper pair a little lower than the friends' ranking above it, so that the ranking's strip does not
        // cut across their tops.
        {kActionButton, "换个对手", {0.53f, 0.14f}, &OverTest::changeOpponent},
        {kActionButton, "再来一局", {1.47f, 0.14f}, &OverTest::playAgain},
    };
    const float cx = VisibleRect::center().x;
    const float top = VisibleRect::top().y;
    for (const ResultButton& button : kButtons) {
        auto menu = addMenu(*this, {.z = kButtonZ});
        addButton(*menu, button.picture, button.caption, {button.at.x * cx, button.at.y * top},
                  [this, action = button.action](MenuItem&) {
                      if (!m_leaving) {
                          (this->*action)();
                      }
                  },
                  {.fontSize = 60, .pressedFontSize = 54, .slot = {.tag = kButtonTag}});
    }
}

bool OverTest::staminaForNext() {
    return checkStamina(*this);
}

void OverTest::stopInput() {
    m_leaving = true;
    addBlocker(*this, {.z = kStopInputZ});
}

void OverTest::SendLeaveRobotGameMess() {
    sendRequest(ConnectionKind::Platform, MessageId::LeaveRobotGame, msg::LeaveRobotGame{});
}

void OverTest::goBack() {
    if (store().GetIsMatchMatine()) {
        SendLeaveRobotGameMess();
    }
    store().SetIsMatchMatine(false);
    stopInput();
    resetDuelState();
    routes().openMainMenu();
}

void OverTest::changeTopic() {
    if (!staminaForNext()) {
        return;
    }
    stopInput();
    // The robot stays the opponent: the topic list challenges it again on the topic tapped.
    store()._matchKind = store().GetIsMatchMatine() ? kMatchRobot : kMatchPlayer;
    openScene(ChoseTopicScene::createScene());
}

void OverTest::shareGame() {
    switch (store().GameOverResult) {
    case msg::WINNER:
        C_share::getInstace()->C_shareCallToJave(SHARED_PK_WIN, 0, "");
        break;
    case msg::LOSER:
        C_share::getInstace()->C_shareCallToJave(SHARED_PK_LOSE, 0, "");
        break;
    default:
        break;
    }
}

void OverTest::changeOpponent() {
    if (!staminaForNext()) {
        return;
    }
    DataManagement& data = store();
    if (data.GetIsMatchMatine()) {
        SendLeaveRobotGameMess();
    }
    stopInput();
    data.SetGameMode(GAME_PVP);
    data._matchKind = kMatchAtRandom;
    data.LookForTask(TASK_PVP_TOPIC, data._topicType);
    resetDuelState();
    sendStartMatch(data._topicType);
    openScene(MatchPlayerScene::createScene());
}

void OverTest::playAgain() {
    if (!staminaForNext()) {
        return;
    }
    DataManagement& data = store();
    stopInput();
    data._matchKind = data.GetIsMatchMatine() ? kMatchRobot : kMatchPlayer;
    data.SetGameMode(GAME_PVP);
    data.LookForTask(TASK_PVP_TOPIC, data._topicType);
    data._challengeEnemyId = data._userData._OpponentInformation._accid;
    // After a robot duel the matching screen asks for the same robot again at once.
    resetDuelState(KeepRobot::Yes);
    sendChallenge(data._challengeEnemyId, data._topicType);
    openScene(MatchPlayerScene::createScene());
}

// ---- The ranking ----

void OverTest::buildRanking() {
    rankFriends();
    AddFriendRank();
    // The friends' wisdom of the login is old by now: the list is asked for again, and ranked again when it comes.
    observe(kNotificationFriendRanking, [this](const Value&) {
        rankFriends();
        m_TableView_1->reloadData();
    });
    store().sendDataToServerGetFriendData();
}

void OverTest::rankFriends() {
    DataManagement& data = store();
    const UserData& user = data.getUserInfo();
    _tempFrierdData = user._friendVec;
    FriendData own;
    own._iconId = user._PlayerZoneInfo._iconId;
    own._wisdom = static_cast<std::uint32_t>(user._PlayerZoneInfo._wisdom);
    own._accid = static_cast<std::uint32_t>(user._OwnInformation._accid);
    own._gender = static_cast<std::uint32_t>(user._PlayerZoneInfo._gender);
    own._title = static_cast<std::uint32_t>(user._PlayerZoneInfo._title);
    own._nickname = user._PlayerZoneInfo._nickname;
    own._location = user._PlayerZoneInfo._location;
    own.m_mapWisdom[data._topicType] = data.m_mapTopicNum[data._topicType];
    _tempFrierdData.push_back(std::move(own));
    FrienDataShort();
}

void OverTest::FrienDataShort() {
    const std::size_t count = _tempFrierdData.size();
    // Exchange passes: rows of equal wisdom never trade places.
    for (std::size_t i = 0; count >= 2 && i < count; ++i) {
        for (std::size_t j = 0; j + i + 1 < count; ++j) {
            if (topicWisdom(_tempFrierdData[j]) < topicWisdom(_tempFrierdData[j + 1])) {
                std::swap(_tempFrierdData[j], _tempFrierdData[j + 1]);
            }
        }
    }
    const auto own = static_cast<std::uint32_t>(store().getUserInfo()._OwnInformation._accid);
    m_ownRank = 0;
    for (std::size_t row = 0; row < count; ++row) {
        if (_tempFrierdData[row]._accid == own) {
            m_ownRank = static_cast<int>(row);
            break;
        }
    }
    m_isOverFive = m_ownRank < static_cast<int>(kShownRanks);
    m_rankRows.clear();
    if (!m_isOverFive) {
        m_rankRows = {0, 1, 2, m_ownRank - 1, m_ownRank};
    }
}

void OverTest::AddFriendRank() {
    const float top = VisibleRect::top().y;
    // On the screen rather than on the scaled background, midway between the score panel and the buttons, with
    // the table's row of cells in the middle of the picture.
    auto board =
        addSprite(*this, "Game/friendrankbg.png", {VisibleRect::center().x, 0.2517f * top}, {.slot = {.z = 10}});
    const Vec2 at = board->position();
    const Size size{board->contentSize().width, kRankCell.height};
    m_TableView_1 = TableView::create(this, size);
    m_TableView_1->setDirection(ScrollView::Direction::Horizontal);
    m_TableView_1->setTableDelegate(this);
    m_TableView_1->setAnchorPoint({0, 0});
    m_TableView_1->setPosition(at.x - size.width / 2, at.y - size.height / 2);
    addChild(m_TableView_1, kRankingZ);
    m_TableView_1->reloadData();
}

int OverTest::numberOfCells(TableView&) {
    return static_cast<int>(std::min(_tempFrierdData.size(), kShownRanks));
}

Size OverTest::cellSize(TableView&, int) {
    return kRankCell;
}

Handle<TableViewCell> OverTest::cellAt(TableView&, int index) {
    auto cell = TableViewCell::create();
    const int row = m_isOverFive ? index : m_rankRows.at(static_cast<std::size_t>(index));
    FriendData& entry = _tempFrierdData.at(static_cast<std::size_t>(row));
    const int rank = row + 1;

    auto box = Sprite::create();
    box->setContentSize(kRankCell);
    box->setPosition(kRankCell.width / 2, kRankCell.height / 2);
    cell->addChild(box);
    // Between the strip's rim and the portrait: the first cell begins at the rim itself.
    const Vec2 badge{0.14f * kRankCell.width, 0.7f * kRankCell.height};
    if (index < 3) {
        addSprite(*box, fmt::format("RankingList/00{}.png", index + 1), badge, {.scale = 0.4f});
    } else {
        auto number = DigitLabel::create(fmt::format("{}", rank), "Numbers/rank_shuzi.png", 72, 99, '0');
        number->setAnchorPoint({0.5f, 0.5f});
        number->setPosition(badge);
        number->setScale(getTheScale(rank) * 0.5f);
        box->addChild(number);
    }
    auto portrait = entry._accid < kFirstPlayerId
                        ? HeadPortraits::crateHead(HeadPortraits::kRobot, 1)
                        : HeadPortraits::crateHead(entry._iconId, static_cast<int>(entry._gender));
    if (portrait) {
        portrait->setTag(static_cast<int>(entry._accid));
        portrait->setPosition(0.6f * kRankCell.width, 0.7f * kRankCell.height);
        portrait->setScale(0.8f);
        box->addChild(portrait);
    }
    addLabel(*box, entry._nickname, 25, {0.2f * kRankCell.width, 0.25f * kRankCell.height}, kLeftStyle);
    // However many digits, the figure stays under the name and short of the next strip.
    addLabel(*box, fmt::format("智慧:{}", topicWisdom(entry)), 25, {0.2f * kRankCell.width, 0.1f * kRankCell.height},
             {.colour = kYellow, .anchor = {0, 0.5f}, .fitWidth = 0.75f * kRankCell.width});
    return cell;
}

float OverTest::getTheScale(int rank) {
    if (rank < 100) {
        return 1.0f;
    }
    if (rank < 1000) {
        return 2.0f / 3.0f;
    }
    if (rank < 10000) {
        return 0.5f;
    }
    if (rank < 100000) {
        return 0.4f;
    }
    if (rank < 1000000) {
        return 1.0f / 3.0f;
    }
    return 1.0f / 7.0f;
}

} // namespace mirvo
