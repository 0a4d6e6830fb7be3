/*
 * Plays the server's side of a duel: matching replies, the game push, scores, results and offline
 * notices are delivered to the session, and the tests read the outcome from the store, the opened
 * tips, the battle connection's address and the sent messages. gameOn() and score() build the
 * pushes that several tests share. The game mode and the robot flag in the store decide how the
 * same message is handled, so they are set before the delivery. Flags that a handler raises stay
 * up until something lowers them, which is why tests reset them between steps.
 */
#include "SessionFixture.h"

#include "game/net/LoopbackPeer.h"
#include "game/net/NetManager.h"

namespace mirvo::test {
namespace {

constexpr int kPlayer = 12345678;

msg::NotifyEnterGame gameOn(std::uint16_t port, bool withOpponent = true) {
    msg::NotifyEnterGame push;
    push.set_type(3);
    push.set_game_ip("127.0.0.1");
    push.set_game_port(port);
    push.add_question_list(0x1'0000'0000ULL + 120010003ULL); // only the low 32 bits count
    push.add_question_list(150020001ULL);
    // Without this block enemy_info stays unset, which the handler treats differently from a push
    // that names an opponent.
    if (withOpponent) {
        msg::BaseInfo& enemy = *push.mutable_enemy_info();
        enemy.set_accid(23456789);
        enemy.set_nickname("对手");
        enemy.set_gender(1);
        enemy.set_icon_id(4);
        enemy.set_level(7);
        enemy.set_title(11);
        enemy.set_wisdom(880);
    }
    return push;
}

// Builds one score push. The answer id is written even when the caller gives none, as 0.
msg::SyncPlayerScore score(std::uint32_t accid, std::uint32_t bout, std::uint32_t points, std::uint32_t answer = 0) {
    msg::SyncPlayerScore push;
    push.set_accid(accid);
    push.set_bout(bout);
    push.set_score(points);
    push.set_answer_id(answer);
    return push;
}

class DuelHandlers : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The session tells the player's own scores from the opponent's by this id, so it must be
        // set before a score is delivered.
        store()._userData._OwnInformation._accid = kPlayer;
    }
    // Shows where the battle connection points. The robot test expects 0, meaning that no address
    // was given to it.
    static std::uint16_t battlePort() { return NetManager2::getInstance()->getInetAddress().getPort(); }
};

TEST_F(DuelHandlers, AGameMadeForThePlayerOpensTheBattleConnectionOnce) {
    const std::uint16_t first = closedPort();
    deliver(gameOn(first));
    EXPECT_EQ(store().questionlist_vec, (std::vector<int>{120010003, 150020001}));
    // Both lists take the ids of the push, cut to their low 32 bits.
    EXPECT_EQ(store()._enterGameQuestionVec, store().questionlist_vec);
    EXPECT_EQ(store()._gameType, 3);
    const OpponentInformation& opponent = store().getUserInfo()._OpponentInformation;
    EXPECT_EQ(opponent._accid, 23456789);
    EXPECT_EQ(opponent._nickname, "对手");
    EXPECT_EQ(opponent._title, 11);
    EXPECT_FALSE(store().getIsHandleChagenle());
    EXPECT_TRUE(store()._isInGame);
    EXPECT_EQ(battlePort(), first);

    // A second push of the same game replaces its data but opens nothing more.
    msg::NotifyEnterGame again = gameOn(closedPort(), false);
    // gameOn() has already put two questions in. With them removed, the single id expected below
    // shows that the stored list is replaced and not extended.
    again.clear_question_list();
    again.add_question_list(130000001ULL);
    deliver(again);
    EXPECT_EQ(store().questionlist_vec, (std::vector<int>{130000001}));
    // The store takes the new port while the connection keeps the first one, because the player is
    // already in a game.
    EXPECT_EQ(store()._gamePort, static_cast<int>(again.game_port()));
    EXPECT_EQ(battlePort(), first);
    EXPECT_EQ(store().getUserInfo()._OpponentInformation._nickname, "对手"); // the challenged friend stays
    // The flag was down after the push that carried an opponent and is up after this one, which
    // carries none.
    EXPECT_TRUE(store().getIsHandleChagenle());

    msg::NotifyGameSync sync;
    // Raised by hand so that the sync push has something to lower; the other flag is still up from
    // the second game push.
    store()._isGameSync = true;
    deliver(sync);
    EXPECT_FALSE(store().getIsHandleChagenle());
    EXPECT_FALSE(store()._isGameSync);
}

TEST_F(DuelHandlers, ARobotGameOpensNoBattleConnection) {
    // Must come before the push, since the handler decides on the battle connection while it
    // handles that push.
    store().SetIsMatchMatine(true);
    deliver(gameOn(closedPort()));
    EXPECT_TRUE(store()._isInGame);
    EXPECT_EQ(battlePort(), 0);
}

TEST_F(DuelHandlers, OpponentScoresCountByTheModeOfTheGame) {
    store().SetGameMode(GAME_PVP);
    deliver(score(kPlayer, 1, 90)); // the player's own score comes back too and is not the opponent's
    EXPECT_TRUE(store()._opponentScoreVec.empty());
    deliver(score(23456789, 1, 60));
    deliver(score(23456789, 1, 75));
    // Every score of the opponent is appended, even a second one for the same bout, and the bout
    // list grows in step so that equal indexes belong together.
    EXPECT_EQ(store()._opponentScoreVec, (std::vector<int>{60, 75}));
    EXPECT_EQ(store()._opponentBoutVec, (std::vector<int>{1, 1}));
    // The maps are keyed by bout and keep the first score: 60 stays although 75 followed for bout
    // 1.
    EXPECT_EQ(store().m_mapPKOppenerScore.at(1), 60);
    EXPECT_EQ(store().m_mapOpponentAnswer.at(1), 60);
    EXPECT_TRUE(store()._isOpponentScoreNew);

    store()._isOpponentScoreNew = false;
    store().SetGameMode(GAME_PVP_MENU_ENTRY);
    // In this mode the answer id is kept as well, and the score map gets no entry for bout 2.
    deliver(score(23456789, 2, 80, 7));
    EXPECT_EQ(store()._opponentAnswerIdVec, (std::vector<int>{7}));
    EXPECT_EQ(store().m_mapPKOppenerScore.count(2), 0u);
    EXPECT_TRUE(store()._isOpponentScoreNew);

    store()._isOpponentScoreNew = false;
    store().SetGameMode(GAME_PVE);
    // A duel score that arrives in GAME_PVE is ignored, so the flag lowered above stays down.
    deliver(score(23456789, 3, 80));
    EXPECT_FALSE(store()._isOpponentScoreNew);
}

TEST_F(DuelHandlers, TheBattleEntryKeepsWhatTheOpponentAnsweredAlready) {
    // A leftover from an earlier game. The reply must replace the whole map, so bout 6 is gone
    // afterwards and only bout 1 with 55 remains.
    store().m_mapPKOppenerScore[6] = 10;
    msg::EnterGameResp reply;
    // A failing result opens a tip but does not stop the rest: the opponent's results and the
    // reply itself are still stored.
    reply.set_result(450);
    auto* answered = reply.add_enemy_result_data();
    answered->set_bout(1);
    answered->set_score(55);
    deliver(reply);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 匹配服务器不存在"}));
    EXPECT_EQ(store().m_mapPKOppenerScore, (std::map<int, std::int64_t>{{1, 55}}));
    EXPECT_EQ(store()._enterGameResult, 450);
    EXPECT_EQ(store()._enterGameResp.enemy_result_data_size(), 1);
}

TEST_F(DuelHandlers, TheGameResultCarriesTheChestAsTheResultScreensShowIt) {
    struct Case {
        std::uint32_t result, type, itemId, num;
        int chestResult, kind, amount;
    };
    // The chest type is translated for the screens: 4 becomes 6, 5 becomes 8, 6 becomes 9, and 2
    // stays 2. In the last row the chest result is 0, so type and amount must end as 0 although
    // the push holds 4 and 2.
    for (const Case& row : {Case{1, 4, 10009, 2, 1, 6, 2}, Case{1, 5, 0, 100, 1, 8, 100}, Case{1, 2, 0, 30, 1, 2, 30},
                            Case{1, 6, 0, 3, 1, 9, 3}, Case{0, 4, 10009, 2, 0, 0, 0}}) {
        // Seeded to show that the push's item id is not copied: 5 survives when there is a chest
        // and is cleared to 0 when there is none.
        store()._chestItemId = 5;
        msg::NotifyGameResult push;
        push.set_result(msg::WINNER);
        push.mutable_c_info()->set_result(row.result);
        push.mutable_c_info()->set_type(row.type);
        push.mutable_c_info()->set_item_id(row.itemId);
        push.mutable_c_info()->set_num(row.num);
        deliver(push);
        EXPECT_EQ(store().GameOverResult, msg::WINNER);
        EXPECT_EQ(store()._chestResult, row.chestResult);
        EXPECT_EQ(store()._chestType, row.kind) << row.type;
        EXPECT_EQ(store()._chestNum, row.amount);
        EXPECT_EQ(store()._chestItemId, row.chestResult == 1 ? 5 : 0);
    }
}

TEST_F(DuelHandlers, AGameResultWithoutAKnownOutcomeIsShownAsItsCodeAndKeepsTheDuelWaiting) {
    // A chest from before, which must survive because none of these pushes counts as a result.
    store()._chestResult = 1;
    msg::NotifyGameResult none;
    deliver(none);
    // Codes that name no outcome travel as unknown values of the field: 0 and 7 have no text, 841 has one.
    deliverBytes(MessageId::NotifyGameResult, std::string("\x08\x00", 2));
    // The length is passed explicitly because a zero byte, as in the push above, would end a C
    // string early.
    deliverBytes(MessageId::NotifyGameResult, std::string("\x08\x07", 2));
    EXPECT_TRUE(routed.opened.empty());
    // 0x08 is the tag of field 1 as a varint. The value takes two bytes, low seven bits first:
    // 0x49 + 6 * 128 = 73 + 768 = 841.
    deliverBytes(MessageId::NotifyGameResult, std::string("\x08\xc9\x06", 3));
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 玩家不在线"}));
    EXPECT_EQ(store().GameOverResult, 0);
    EXPECT_EQ(store()._chestResult, 1);
}

TEST_F(DuelHandlers, TheOpponentGoesOfflineOnZeroAndComesBackOnAnythingElse) {
    msg::NotifyPlayerOffline push;
    push.set_result(0);
    deliver(push);
    EXPECT_FALSE(store()._isOpponentOnline);
    EXPECT_TRUE(routed.opened.empty());
    // The same code both marks the opponent as online and opens its tip; the two effects do not
    // exclude each other.
    push.set_result(841);
    deliver(push);
    EXPECT_TRUE(store()._isOpponentOnline);
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 玩家不在线"}));

    deliver(msg::PlayerLeaveGame());
    EXPECT_EQ(routed.opened.back(), "tip 网络异常");
}

TEST_F(DuelHandlers, MatchingRepliesRaiseTheirFlagsOnlyWhenAccepted) {
    msg::StartMatchResp start;
    start.set_result(104);
    deliver(start);
    // Unlike the refused challenge below, a failed start still stores its result code.
    EXPECT_EQ(store()._startMatchResult, 104);

    msg::ChallengeResp challenge;
    challenge.set_result(451);
    challenge.set_room_id(9);
    challenge.add_question_list(120010003ULL);
    // The start reply left 104 here. With -1 in its place, the test can tell that the refused
    // challenge wrote nothing and the accepted one wrote 0.
    store()._startMatchResult = -1;
    deliver(challenge);
    EXPECT_EQ(store()._startMatchResult, -1);
    EXPECT_TRUE(store().questionlist_vec.empty());
    challenge.set_result(0);
    deliver(challenge);
    EXPECT_EQ(store()._startMatchResult, 0);
    EXPECT_EQ(store().getRoom_id(), 9);
    EXPECT_EQ(store().questionlist_vec, (std::vector<int>{120010003}));

    // A reply without a result counts as accepted, so this flag goes up, while the refused cancel
    // after it leaves its own flag down.
    msg::CancelMatchResp cancelMatch;
    deliver(cancelMatch);
    msg::CancelChallengeResp cancelChallenge;
    cancelChallenge.set_result(1);
    deliver(cancelChallenge);
    EXPECT_TRUE(store().getIsCancelMatch());
    EXPECT_FALSE(store().getIsCancelChallenge());

    msg::DirectStartGameResp direct;
    deliver(direct);
    EXPECT_TRUE(store().getIsHandleChagenle());

    msg::PlayerUseItemResp itemUsed;
    itemUsed.set_result(3);
    deliver(itemUsed);
    EXPECT_FALSE(store().getIsUsedItem());
    itemUsed.set_result(0);
    deliver(itemUsed);
    EXPECT_TRUE(store().getIsUsedItem());
    // Each answer is kept for its own request, the refusal first.
    EXPECT_EQ(store().takeItemUseAnswer(), false);
    EXPECT_EQ(store().takeItemUseAnswer(), true);
    // The answers form a queue, read in order of arrival, and an empty queue gives nullopt. Taking
    // them also lowers the used flag, which was up before.
    EXPECT_EQ(store().takeItemUseAnswer(), std::nullopt);
    EXPECT_FALSE(store().getIsUsedItem());

    msg::PlayerUseItem opponentItem;
    opponentItem.set_item_id(10010);
    deliver(opponentItem);
    EXPECT_EQ(store()._opponentItemId, 10010);
    EXPECT_TRUE(store()._isOpponentUseItem);

    msg::MatchRobotResp robot;
    robot.set_robot_id(1999);
    robot.add_question_list(120010003ULL);
    deliver(robot);
    EXPECT_EQ(store()._matchRobotResp.robot_id(), 1999u);
    msg::FinishRobotGameResp robotOver;
    deliver(robotOver);
    EXPECT_TRUE(store().GetMatchMatineIsOver());
    // Of all these, only the failures that have a text showed one.
    EXPECT_EQ(routed.opened, (std::vector<std::string>{"tip 服务器繁忙", "tip 挑战信息已失效", "tip 操作失败"}));
}

TEST_F(DuelHandlers, AnAnswerGoesToTheBattleServerOnlyInADuel) {
    // Four answers are attempted and two are sent: GAME_PVE and GAME_FD send nothing here.
    for (EnumGameTpye mode : {GAME_PVP, GAME_PVP_MENU_ENTRY, GAME_PVE, GAME_FD}) {
        store().SetGameMode(mode);
        session().sendAnswerData(4, 70);
    }
    // ASSERT, because the lines below index the list and would read past its end if fewer were
    // sent.
    ASSERT_EQ(outbox.sent.size(), 2u);
    const auto plain = outbox.sent[0].as<msg::PlayerPvpAnswer>();
    EXPECT_EQ(outbox.sent[0].connection, ConnectionKind::Battle);
    EXPECT_EQ(plain.score(), 70u);
    // GAME_PVP sends the score alone, and only GAME_PVP_MENU_ENTRY adds the answer id. The field
    // must be absent here, not merely 0.
    EXPECT_FALSE(plain.has_answer_id());
    EXPECT_EQ(outbox.sent[1].as<msg::PlayerPvpAnswer>().answer_id(), 4u);
}

} // namespace
} // namespace mirvo::test
