/*
 * Shows the player's friends or a single search result as table rows, and turns the row buttons
 * into requests sent through the data store. Replies come back as named notifications:
 * MessageCallBack maps the name to a code, and MsssageDilewith acts on that code a moment later,
 * changes the store's data or the list mode, and reloads the table. The rows are rebuilt from the
 * store at each reload, so a change to the data shows only after reloadData. Gifts also share a
 * list of pending ids, filled when they are sent and emptied when the reply is handled. A
 * challenge passes through the store's match kind, which decides whether a topic must be picked
 * first and where the back button leads.
 */
#include "game/screens/social/FriendLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "game/kit/Builders.h"
#include "game/kit/DuelState.h"
#include "game/kit/HeadPortraits.h"
#include "game/kit/InputBox.h"
#include "game/kit/MusicManager.h"
#include "game/kit/Routes.h"
#include "game/kit/VisibleRect.h"
#include "game/model/Achievements.h"
#include "game/model/DataManagement.h"
#include "game/screens/popups/GameCapacity.h"
#include "game/screens/social/SocialTexts.h"
#include "game/session/SessionNotifications.h"

#include <algorithm>
#include <array>

namespace mirvo {
namespace {

constexpr char kBackdrop[] = "Background/most_bg.png";
constexpr char kRowFrame[] = "RankingList/kuang.png";
/// The room for the wisdom, between its caption and the gift button, as a share of the row's width.
constexpr float kWisdomRoom = 0.3f;
constexpr char kGiftButton[] = "Friend/tilizengs.png";
constexpr char kSearchField[] = "Friend/sousuok.png";
constexpr Size kSearchFieldSize{936, 80};
constexpr Color3B kSearchGrey{166, 166, 166};
constexpr int kSearchMaxLength = 15;
constexpr int kSearchFontSize = 38;

// Seconds between a notification and its handling.
constexpr float kReplyDelay = 0.1f;
constexpr int kTipZ = 20;
// Above kTipZ, so the offer to buy stamina covers a tip that is still open.
constexpr int kNoStaminaZ = 1000;
constexpr int kRowMenuZ = 10;

/// How the popup was opened, from `DataManagement::_matchKind`.
constexpr int kMatchTopicChosen = 1;
// Set by challenge() itself, both on the way to the topic choice and when the duel request goes
// out.
constexpr int kMatchChallenge = 2;

// Pairs a notification's name with the code that MsssageDilewith switches on. A new reply needs an
// entry in the table below and a case there.
struct Reply {
    const char* name;
    int code;
};
constexpr std::array<Reply, 4> kReplies{{
    {kNotificationSendPower, FriendLayer::kReplyGift},
    {kNotificationAddFriend, FriendLayer::kReplyFollow},
    {kNotificationSearchFriend, FriendLayer::kReplySearch},
    {kNotificationRefreshFriends, FriendLayer::kReplyRefresh},
}};

// Returns the store's own vector, not a copy, so writes through it are seen wherever the store is
// read.
std::vector<FriendData>& friends() {
    return store()._userData._friendVec;
}

// Linear search by account id, null when no friend has it. The pointer goes into the store's
// vector, so it must not be kept across anything that adds or removes friends.
FriendData* findFriend(std::uint32_t accountId) {
    auto& list = friends();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [accountId](const FriendData& entry) { return entry._accid == accountId; });
    return found == list.end() ? nullptr : &*found;
}

// Turns shares of a node's size into a position inside it: in a row 1000 wide, x = 0.23 gives 230.
Vec2 at(const Size& size, float x, float y) {
    return {x * size.width, y * size.height};
}

// Replaces the whole running scene, this popup included. A null screen leaves the current scene as
// it is.
void openInNewScene(Handle<Node> screen) {
    if (screen) {
        Director::getInstance()->replaceScene(Scene::containing(std::move(screen)));
    }
}

} // namespace

Handle<FriendLayer> FriendLayer::create() {
    auto popup = std::make_shared<FriendLayer>();
    return popup->init() ? popup : nullptr;
}

bool FriendLayer::init() {
    m_listMode = kFriendList;
    const float width = VisibleRect::right().x;
    const float height = VisibleRect::top().y;

    m_list = TabbedList::create({.title = "好     友",
                                 .backdrop = kBackdrop,
                                 .tableSize = {1070, 1422},
                                 .tableAt = {0.05f, TabbedList::kAboveBottomButton},
                                 .backTag = kBackTag},
                                *this);
    addChild(m_list);
    m_list->onBack = [this] { back(); };
    // Created before the reloadData below, because both row fillers show or hide this button and
    // use the pointer untested.
    m_giveAllItem =
        addButton(m_list->menu(), kActionButton, "一键赠送", {0.5f * width, 0.065f * height},
                  [this](MenuItem&) { giveAll(); }, {.fontSize = 50, .scale = 0.7f, .slot = {.tag = kGiveAllTag}});

    auto search =
        InputBox::getInstace()->createEditbox(kSearchField, kSearchFieldSize, kSearchPrompt, kSearchGrey, kSearchGrey,
                                              kSearchMaxLength, EditBox::ReturnType::Done, EditBox::InputMode::Numeric,
                                              EditBox::InputFlag::Sensitive, kSearchFontSize, IPUTBOX_SEARCH_FRIEND);
    search->setPosition(0.5f * width, 0.87f * height);
    addChild(search, 2);
    m_list->table().reloadData();

    // One observer for each entry of the table. The callback gets the notification's name as its
    // object, and MessageCallBack looks it up in the same table.
    for (const Reply& reply : kReplies) {
        observe(reply.name, [this](const Value& object) { MessageCallBack(object.asString()); });
    }
    // The popup is modal: nothing below it hears a touch.
    auto swallow = TouchListener::create();
    swallow->onBegan = [](const Touch&) { return true; };
    addTouchListener(swallow);
    return true;
}

// A search result is a single player, hence one row, and the mode is set only once the search
// reply is handled. Any other mode gives an empty table.
int FriendLayer::numberOfCells(TableView&) {
    if (m_listMode == kFriendList) {
        return static_cast<int>(friends().size());
    }
    return m_listMode == kSearchResult ? 1 : 0;
}

Size FriendLayer::cellSize(TableView&, int) {
    return TabbedList::kRowSize;
}

Handle<TableViewCell> FriendLayer::cellAt(TableView& table, int index) {
    auto cell = TabbedList::freshCell(table);
    TableIndex(*cell, index);
    return cell;
}

void FriendLayer::TableIndex(TableViewCell& cell, int index) {
    auto row = addSprite(cell, kRowFrame, {}, {.anchor = {0, 0}});
    // The index is checked again because the store's list can have changed since the table asked
    // for the row count. A row past the end keeps its bare frame.
    if (m_listMode == kFriendList && index < static_cast<int>(friends().size())) {
        fillFriendRow(*row, index);
    } else if (m_listMode == kSearchResult) {
        fillSearchRow(*row);
    }
}

void FriendLayer::fillFriendRow(Node& row, int index) {
    const FriendData& entry = friends()[static_cast<std::size_t>(index)];
    const Size size = row.contentSize();
    m_giveAllItem->setVisible(true);
    m_giveAllItem->setEnabled(true);

    // Ids below kFirstPlayerAccountId belong to robots. They get the shared robot portrait and
    // gender 1, whatever their entry says.
    const bool robot = entry._accid < kFirstPlayerAccountId;
    auto head = HeadPortraits::crateHead(robot ? HeadPortraits::kRobot : entry._iconId,
                                         robot ? 1 : static_cast<int>(entry._gender));
    head->setTag(static_cast<int>(entry._accid));
    head->setPosition(at(size, 0.13f, 0.5f));
    row.addChild(head);

    addLabel(row, entry._nickname, 35, at(size, 0.23f, 0.71f), kLeftStyle);
    addLabel(row, "称谓:" + getAchieveStr(static_cast<int>(entry._title)), 30, at(size, 0.23f, 0.5f), kLeftStyle);
    addLabel(row, "智慧:", 30, at(size, 0.23f, 0.28f), {.colour = kYellow, .anchor = {0, 0.5f}});
    // The number starts at 0.33 of the row's width and is fitted into 0.3 of it, so it ends by
    // 0.63, short of the gift button centred at 0.7.
    addLabel(row, std::to_string(entry._wisdom), 30, at(size, 0.33f, 0.28f),
             {.colour = kYellow, .anchor = {0, 0.5f}, .fitWidth = kWisdomRoom * size.width});

    // The tutorial robot's row ends here: it has a portrait and texts, but no gift or challenge
    // button.
    if (entry._accid == kTutorialRobotId) {
        return;
    }
    auto menu = addMenu(row, {.z = kRowMenuZ});
    // Copied by value for the button actions. The entry is a reference into a vector that may
    // change while the row is on screen, and the row's index could then mean another friend.
    const std::uint32_t accountId = entry._accid;
    auto gift =
        addButton(*menu, kGiftButton, "", at(size, 0.7f, 0.5f), [this, accountId](MenuItem&) { giveOne(accountId); });
    gift->setTag(kGiveTag + index);
    // A value of 0 in _isBrain means that no gift is recorded yet. The gift reply sets it to 1 and
    // reloads the table, which is what makes the button go away.
    gift->setVisible(entry._isBrain == 0);
    gift->setEnabled(entry._isBrain == 0);
    addButton(*menu, kSecondButton, "挑战", at(size, 0.87f, 0.5f),
              [this, accountId](MenuItem&) { challenge(accountId); },
              {.fontSize = 40, .slot = {.tag = kChallengeTag + index}});
}

void FriendLayer::fillSearchRow(Node& row) {
    const FriendSearchData& found = store()._userData._FriendSearchData;
    const Size size = row.contentSize();
    // Giving to all makes no sense beside a search result, so the button is hidden here. Drawing a
    // friend row brings it back.
    m_giveAllItem->setVisible(false);
    m_giveAllItem->setEnabled(false);

    auto head = HeadPortraits::crateHead(found._iconId, found._gender);
    head->setTag(found._accid);
    head->setPosition(at(size, 0.13f, 0.5f));
    row.addChild(head);
    addLabel(row, found._nickname, 30, at(size, 0.23f, 0.71f), kLeftStyle);
    addLabel(row, "称谓:" + getAchieveStr(found._title), 30, at(size, 0.23f, 0.5f), kLeftStyle);

    auto menu = addMenu(row, {.z = kRowMenuZ});
    // The action needs no captured id, since the store holds just one search result and
    // followFound reads it when the button is pressed.
    addButton(*menu, kSecondButton, "关注", at(size, 0.8f, 0.5f), [this](MenuItem&) { followFound(); },
              {.fontSize = 35, .slot = {.tag = kFollowTag}});
}

// After a challenge the popup is simply taken away. With a topic already chosen the player goes
// back to the topic choice in a new scene. Opened in any other way, it also marks the menu as
// closed and plays the back sound.
void FriendLayer::back() {
    DataManagement& data = store();
    if (data._matchKind == kMatchChallenge) {
        removeFromParent();
    } else if (data._matchKind == kMatchTopicChosen) {
        openInNewScene(routes().topicChoiceScene());
    } else {
        data._menuTag = kMenuClosed;
        MusicManager::getInstance()->playEffect(Sound::Back);
        removeFromParent();
    }
}

void FriendLayer::giveAll() {
    // A gift that the server refused is not carried into this one.
    std::vector<std::uint32_t> ids;
    const auto& list = friends();
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        if (entry->_isBrain == 0) {
            ids.push_back(entry->_accid);
        }
    }
    // With nobody left to give to, nothing is sent, and the pending ids and the mode stay as they
    // were.
    if (ids.empty()) {
        return;
    }
    // The ids and the mode are stored before the requests go out, because the reply handler takes
    // from them whom to mark and which tip to show.
    m_giftIds = ids;
    m_giftMode = kGiftAll;
    for (const std::uint32_t id : ids) {
        store().setDateToServerSendPower(static_cast<int>(id));
    }
}

void FriendLayer::giveOne(std::uint32_t accountId) {
    m_giftIds = {accountId};
    m_giftMode = kGiftOne;
    store().setDateToServerSendPower(static_cast<int>(accountId));
}

// Runs in up to two passes. Without a chosen topic it stores the opponent, sets the match kind to
// challenge and opens the topic choice. With a topic chosen it checks the stamina, then sends the
// challenge and opens the matching screen. An id that is no longer in the list does nothing.
void FriendLayer::challenge(std::uint32_t accountId) {
    const FriendData* entry = findFriend(accountId);
    if (!entry) {
        return;
    }
    DataManagement& data = store();
    data._challengeEnemyId = static_cast<int>(entry->_accid);
    // The opponent's details are copied field by field into the store, so they outlive this popup
    // when the scene is replaced.
    OpponentInformation& opponent = data._userData._OpponentInformation;
    opponent._accid = static_cast<int>(entry->_accid);
    opponent._nickname = entry->_nickname;
    opponent._title = static_cast<int>(entry->_title);
    opponent._iconId = entry->_iconId;
    opponent._gender = static_cast<int>(entry->_gender);

    if (data._matchKind != kMatchTopicChosen) {
        data._matchKind = kMatchChallenge;
        openInNewScene(routes().topicChoiceScene());
        return;
    }
    // Stamina of 0 or less stops the challenge before anything is sent. The match kind still says
    // that a topic is chosen, so a later press comes straight back to this test.
    if (data.getUserInfo()._OwnInformation._brain <= 0) {
        if (auto box = GameCapacity::createUnhaveTiliFrame("体力不足！是否前往商城购买？", {0, 0})) {
            addChild(box, kNoStaminaZ);
        }
        return;
    }
    data._matchKind = kMatchChallenge;
    data.SetGameMode(GAME_PVP);
    data.LookForTask(TASK_PVP_TOPIC, data._topicType);
    resetDuelState(); // nothing of an earlier duel may answer this challenge
    data.setDateToServerChallengeFriend(data._challengeEnemyId, data._topicType);
    openInNewScene(routes().matchingScene());
}

void FriendLayer::followFound() {
    store().setDateToServerAddFriends(store()._userData._FriendSearchData._accid);
}

void FriendLayer::MessageCallBack(const std::string& name) {
    const auto reply = std::find_if(kReplies.begin(), kReplies.end(),
                                    [&name](const Reply& candidate) { return name == candidate.name; });
    if (reply == kReplies.end()) {
        return;
    }
    const int code = reply->code;
    // The code is captured by value, so each notification gets its own delayed handling, and two
    // that come close together are both handled.
    runAction(sequence(delayTime(kReplyDelay), callFunc([this, code] { MsssageDilewith(code); })));
}

void FriendLayer::MsssageDilewith(int code) {
    switch (code) {
    case kReplySearch:
        m_listMode = kSearchResult;
        m_list->table().reloadData();
        break;
    case kReplyFollow: {
        const FriendSearchData& found = store()._userData._FriendSearchData;
        // Adds the player only if the id is not in the list yet, so following somebody twice, or a
        // list refreshed in the meantime, gives no second row. The tip is shown either way.
        if (!findFriend(static_cast<std::uint32_t>(found._accid))) {
            FriendData added;
            added._iconId = found._iconId;
            added._accid = static_cast<std::uint32_t>(found._accid);
            added._gender = static_cast<std::uint32_t>(found._gender);
            added._title = static_cast<std::uint32_t>(found._title);
            added._wisdom = static_cast<std::uint32_t>(found._wisdom);
            added._nickname = found._nickname;
            friends().push_back(std::move(added));
        }
        m_listMode = kFriendList;
        m_list->table().reloadData();
        tip("关注好友成功");
        break;
    }
    case kReplyGift: {
        // Counts only the ids still found in the list: with three pending gifts and one friend
        // gone by now, two are marked and the task advances by 2.
        int marked = 0;
        for (const std::uint32_t id : m_giftIds) {
            if (FriendData* entry = findFriend(id)) {
                entry->_isBrain = 1;
                ++marked;
            }
        }
        // Giving to all sends one request per friend, but the first reply handled marks them all
        // and empties the list. Further replies find it empty here and neither count the task nor
        // show the tip again.
        if (!m_giftIds.empty()) {
            store().LookForTask(TASK_SEND_STAMINA, marked);
            m_list->table().reloadData();
            tip(m_giftMode == kGiftOne ? "成功为你的好友补充体力！" : "成功为您的所有好友补充体力！");
        }
        m_giftIds.clear();
        break;
    }
    case kReplyRefresh:
        m_list->table().reloadData();
        break;
    default:
        break;
    }
}

void FriendLayer::tip(const std::string& text) {
    // The box can come back null, and then no tip is shown.
    if (auto box = GameCapacity::createTipFrame(text)) {
        box->setPosition(0, 0);
        addChild(box, kTipZ);
    }
}

} // namespace mirvo
