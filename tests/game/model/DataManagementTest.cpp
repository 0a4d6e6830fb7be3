/*
 * Drives a freshly created data store through its start values, packaged tables, accessors,
 * registrations and partial resets. The tests reach the store through the fixture, which drops the
 * previous singletons first, so each one begins from untouched values and may run in any order.
 * Files have to be packaged before the first store() call of a test if the store is to find them
 * as it comes up. Most tests write public fields directly, call one operation and then read the
 * same fields back.
 */
#include "game/model/ModelFixture.h"

#include <regex>
#include <type_traits>

namespace mirvo::test {
namespace {

using StoreStart = ModelTest;

TEST_F(StoreStart, HoldsTheStartValuesBeforeAnyServerData) {
    DataManagement& data = store();
    EXPECT_EQ(DataManagement::getInstance(), &data);
    EXPECT_EQ(data._topicType, -1);
    EXPECT_EQ(data._startMatchResult, -1);
    EXPECT_EQ(data._enterGameResult, -1);
    EXPECT_EQ(data._sdkType, 2);
    EXPECT_EQ(data._brainCountdown, 600);
    EXPECT_EQ(data.NowLevel, 1);
    EXPECT_TRUE(data.IsFirstReadPkMail && data.IsFirstRefuse && data._isMenuUnfolded);
    EXPECT_TRUE(data._isNetworkOn && data._isOpponentOnline);
    // An assertion and not an expectation, because the next two lines dereference the first and
    // last entries, which an empty map does not have. The map is ordered by key, so those two
    // entries pin the lowest and highest task kinds.
    ASSERT_EQ(data.m_mapTaskNum.size(), 15u);
    EXPECT_EQ(data.m_mapTaskNum.begin()->first, TASK_SEND_STAMINA);
    EXPECT_EQ(data.m_mapTaskNum.rbegin()->first, TASK_WEEKLY_AWARD);
    // Without the packaged level files the store still comes up, with empty tables.
    EXPECT_TRUE(data.GetTimuList().empty());
    EXPECT_TRUE(data.GetPVEMapData().empty());

    const UserData& user = data.getUserInfo();
    // The nickname is drawn at random, so only its shape can be tested: one of nine stems, then
    // one to three digits. regex_match needs the whole text to fit, so "学霸0" passes and "学霸1000"
    // fails.
    const std::regex placeholder("(小书童|哈哈|学霸|老大|音乐|嘻嘻|卖萌|禽兽|我)[0-9]{1,3}");
    EXPECT_TRUE(std::regex_match(user._OwnInformation._nickname, placeholder)) << user._OwnInformation._nickname;
    EXPECT_TRUE(std::regex_match(user._OpponentInformation._nickname, placeholder));
    EXPECT_EQ(user._OwnInformation._sex, "男");
    EXPECT_EQ(user._OwnInformation._city, "");
    EXPECT_EQ(user._OwnInformation._title, 10);
    EXPECT_EQ(user._OpponentInformation._sex, "女");
    EXPECT_EQ(user._OpponentInformation._city, "江西");
    EXPECT_EQ(user._OpponentInformation._level, 5);
    EXPECT_EQ(user._TopicData._answerCount, 4);
    EXPECT_FLOAT_EQ(user._scoreRate, 1.0F);
    // The player's card and the opponent's must start out alike. Looping over pointers reads the
    // records in place without copying them.
    for (const PlayerZoneInfo* card : {&user._PlayerZoneInfo, &user._OtherZoneInfo}) {
        EXPECT_EQ(card->_rank, 100u);
        EXPECT_EQ(card->_iconId, 1);
        EXPECT_EQ(card->_accid, 1u);
        EXPECT_EQ(card->_location, "火星人");
    }
    // The city was empty until now, so the value checked next can only come from this call.
    data.setName();
    EXPECT_EQ(data.getUserInfo()._OwnInformation._city, "百慕大");
}

TEST_F(StoreStart, LoadsTheLevelTablesWhenPackaged) {
    package("gamedata/pvetimu.plist", "<plist><dict><key>1</key><dict><key>1</key><dict/></dict></dict></plist>");
    package("gamedata/topicCategories98/Leveldata98.plist",
            "<plist><dict><key>k</key><string>v</string></dict></plist>");
    // Only the outer key counts: the file nests one dictionary in another under "1", and the table
    // still has one entry.
    EXPECT_EQ(store().GetTimuList().size(), 1u);
    EXPECT_EQ(store().GetPVEMapData().at("k").asString(), "v");
}

TEST_F(StoreStart, HandsOutReadOnlyViewsAndItsOwnContainers) {
    // These checks run at compile time, and decltype never evaluates the call. The reference has
    // to be stripped first, since is_const is false for a reference type even when it refers to
    // something const.
    static_assert(std::is_const_v<std::remove_reference_t<decltype(store().getUserInfo())>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(store().GetPKMail())>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(store().GetTimuList())>>);
    // Taking the record by value gives an independent copy, so neither the 500 gold nor the added
    // friend may show up in the store.
    UserData copy = store().getUserInfo();
    copy._OwnInformation._gold = 500;
    copy._friendVec.push_back(FriendData{});
    EXPECT_EQ(store().getUserInfo()._OwnInformation._gold, 0);
    EXPECT_TRUE(store().getUserInfo()._friendVec.empty());

    // Unlike the read-only views above, this pointer leads to the store's own container, so an
    // entry added through it appears in PKMailVec.
    store().GetPKMailVec()->emplace(1, PKMailData{});
    EXPECT_EQ(store().PKMailVec.size(), 1u);
}

TEST_F(StoreStart, KeepsButtonRectanglesInRange) {
    EXPECT_EQ(store().getUIRect(5), Rect{});
    const Rect rect{{10, 20}, {30, 40}};
    store().setUIRect(rect, 5);
    // Indexes 21 and -1 fall outside the table. A write there has to be dropped and a read has to
    // give an empty Rect, while slot 5 keeps its value.
    store().setUIRect(rect, 21);
    store().setUIRect(rect, -1);
    EXPECT_EQ(store().getUIRect(5), rect);
    EXPECT_EQ(store().getUIRect(21), Rect{});
    EXPECT_EQ(store().getUIRect(-1), Rect{});

    store().setBackgroundMusic(true, false);
    // The two flags come back as numbers in argument order: the first is the outside music, the
    // second the in-game music.
    EXPECT_EQ(store().getIsOutSideB(), 1);
    EXPECT_EQ(store().getIsGameB(), 0);
}

TEST_F(StoreStart, AGoneObjectClearsOnlyItsOwnRegistration) {
    // Stand-ins: the store only keeps and compares the addresses.
    int first = 0, second = 0;
    auto* scene1 = reinterpret_cast<GameScene*>(&first);
    auto* scene2 = reinterpret_cast<GameScene*>(&second);
    store().SetGameScene(scene1);
    store().SetGameScene(scene2);
    // An old scene may go away after its successor has registered. Clearing by address keeps that
    // late call from wiping scene2.
    store().ClearGameScene(scene1);
    EXPECT_EQ(store().GetGameScene(), scene2);
    store().ClearGameScene(scene2);
    EXPECT_EQ(store().GetGameScene(), nullptr);

    auto* timer = reinterpret_cast<GameTimer*>(&first);
    store().SetGameTimerNode(timer);
    // The address does not match the registered timer, so the registration must survive.
    store().ClearGameTimerNode(reinterpret_cast<GameTimer*>(&second));
    EXPECT_EQ(store().getGameTimeNode(), timer);
    auto* guide = reinterpret_cast<NewbieGuide*>(&first);
    store().SetNewBieguidNode(guide);
    store().ClearNewBieguidNode(guide);
    EXPECT_EQ(store().getNewBieguidNode(), nullptr);
}

TEST_F(StoreStart, ResetsADuelButKeepsWhatOutlivesIt) {
    DataManagement& data = store();
    // Each field gets a value unlike its start value, so a reset can be told from a field that was
    // left alone. The matching flag and the opponent's scores are the two that must survive.
    data._startMatchResult = 0;
    data._matchQuestionVec = {1, 2};
    data.IsCancelMatch = true;
    data.RoomId = 7;
    data.IsMatchMatine = true;
    data._opponentScoreVec = {30};
    data.InitPVPGameStates();
    EXPECT_EQ(data._startMatchResult, -1);
    EXPECT_TRUE(data._matchQuestionVec.empty());
    EXPECT_FALSE(data.IsCancelMatch);
    EXPECT_EQ(data.RoomId, 0);
    EXPECT_TRUE(data.IsMatchMatine);
    EXPECT_EQ(data._opponentScoreVec.size(), 1u);

    data.m_mapTaskNum.clear();
    // With a single counter left at 7, the call must add the other 14 without setting this one
    // back.
    data.m_mapTaskNum[TASK_PVP_GAME] = 7;
    data.initTaskData();
    EXPECT_EQ(data.m_mapTaskNum.size(), 15u);
    EXPECT_EQ(data.m_mapTaskNum[TASK_PVP_GAME], 7);
}

TEST_F(StoreStart, TakesTheEntryNumberOfTheChosenLoginServer) {
    DataManagement& data = store();
    // The three lists run in parallel: index 1 picks the address, port and entry number 9 from the
    // same position.
    data.LoginIpVec = {"10.0.0.1", "10.0.0.2"};
    data.LoginPortVec = {7001, 7002};
    data.LoginIndexVec = {4, 9};
    EXPECT_TRUE(data.chooseLoginServer(1));
    // Index 2 is one past the end. The refusal must leave the choice made by the previous call in
    // place, which the lines below confirm.
    EXPECT_FALSE(data.chooseLoginServer(2));
    EXPECT_EQ(data._loginIp, "10.0.0.2");
    EXPECT_EQ(data._loginPort, 7002);
    EXPECT_EQ(data._loginIndex, 9);
}

} // namespace
} // namespace mirvo::test
