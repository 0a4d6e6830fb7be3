/*
 * Plays duels of seven questions through test clients and checks what both sides are told and what
 * is credited to them. A player asks for a game on its platform connection; a push there names a
 * port, where it opens a second connection for a live game and sends its answers. The same rules
 * are then followed through games against robots, challenges played at different times by mail,
 * and players who leave or stay silent. Outcomes are read back by entering again or by asking for
 * the player's card. Clock, chance and database belong to the fixture, so time-outs, draws and
 * balances can be set exactly.
 */
#include "server/ServerTestKit.h"

#include "tables/PropertyList.h"
#include "tables/Value.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <optional>
#include <set>

namespace mirvo::test {
namespace {

using ::testing::SizeIs;

// The topic is the leading part of its questions' ids, so dividing an id by 10'000'000 gives it
// back: 140010001 becomes 14.
constexpr std::uint32_t kTopic = 14;
/// A topic whose bank is too small for a duel.
constexpr std::uint32_t kShortTopic = 16;
// The second entry of the robots' configuration: a scripted draw of 1 picks it, and a draw of 0
// picks 10001.
constexpr std::uint32_t kRobot = 10002;

// Builds a bank with serials from 1 to `questions`. The serial is padded to four digits, so topic
// 14 and serial 1 give id_140010001. Past 9999 the ids would grow a digit and no longer divide
// back into their topic.
std::string bank(std::uint32_t topic, int questions) {
    ValueMap entries;
    for (int serial = 1; serial <= questions; ++serial) {
        entries[fmt::format("id_{}001{:04}", topic, serial)] =
            Value(ValueMap{{"question", Value("问题")}, {"answer", Value("答案")}});
    }
    return formatPropertyList(Value(std::move(entries)));
}

/// One question's answer as the answer scene sends it; a score of 0 is a time-out.
msg::PlayerPvpAnswer answer(std::uint32_t score) {
    msg::PlayerPvpAnswer message;
    // The same id is sent whichever question is open, so what matters in these tests is the score
    // and the order in which the answers arrive.
    message.mutable_opt()->add_question_list(score == 0 ? 0 : 140010001);
    message.mutable_opt()->add_answer_list(score == 0 ? "" : "答案");
    message.set_score(score);
    return message;
}

// Gives every test a topic with enough questions for a duel, one with too few, and helpers that
// take players into a running game.
class Duel : public ServerTest {
protected:
    Duel() {
        m_assets.write("data/RobotConfig.xml", kRobots);
        m_assets.write("Game/topicname.plist",
                       formatPropertyList(Value(ValueMap{
                           {"1", Value(ValueMap{{"type", Value(int(kTopic))}, {"name", Value("中外影视")}})},
                           {"2", Value(ValueMap{{"type", Value(int(kShortTopic))}, {"name", Value("体育")}})}})));
        // Nine questions are enough for the seven of a duel, five are not. The files have to be
        // written before the server starts.
        m_assets.write("data/topicCategories14/SmallGroups1.plist", bank(kTopic, 9));
        m_assets.write("data/topicCategories16/SmallGroups1.plist", bank(kShortTopic, 5));
        startServer();
    }

    /// A player with its battle connection beside the platform's.
    struct Player : ServerTest::Player {
        std::unique_ptr<TestClient> battle;
    };
    // Hides the kit's join() to return the extended player. The battle connection stays null until
    // enterBattle(), so answers sent before that would go through a null pointer.
    Player join() { return {ServerTest::join(), nullptr}; }

    static void startMatch(Player& player, std::uint32_t topic = kTopic) {
        msg::StartMatchReq request;
        request.set_model(msg::GM_PVP);
        request.set_type(topic);
        player.client->send(request);
        // Waiting for the reply also fixes the order of the queue: when two players start one
        // after another, the first is already in it as the second comes.
        EXPECT_EQ(await<msg::StartMatchResp>(*player.client).result(), 0u);
    }

    /// Opens the battle connection that the push names and enters the game there.
    std::uint32_t enterBattle(Player& player, const char* fromAddress = nullptr) {
        // A new connection takes the place of any earlier one, which is closed by that. The result
        // is 0 when the player was let into its game.
        player.battle = std::make_unique<TestClient>(server(), server().battlePort(), 0, fromAddress);
        msg::EnterServer entry;
        entry.set_accid(player.accid());
        player.battle->send(entry);
        return await<msg::EnterGameResp>(*player.battle).result();
    }

    /// Two players paired on the topic and entered into their game.
    std::pair<Player, Player> pairedPlayers() {
        Player a = join();
        Player b = join();
        startMatch(a);
        // Doubles as a check that a lone player is not sent into a game, and it has to stand
        // before b starts.
        EXPECT_THAT(arrived<msg::NotifyEnterGame>(*a.client), SizeIs(0)) << "nobody to play yet";
        startMatch(b);
        const auto pushA = await<msg::NotifyEnterGame>(*a.client);
        const auto pushB = await<msg::NotifyEnterGame>(*b.client);
        EXPECT_EQ(pushA.enemy_info().accid(), b.accid());
        EXPECT_EQ(pushB.enemy_info().accid(), a.accid());
        EXPECT_EQ(pushA.game_port(), server().battlePort());
        EXPECT_EQ(enterBattle(a), 0u);
        EXPECT_EQ(enterBattle(b), 0u);
        // Moved because a player owns its connections through unique pointers and cannot be
        // copied.
        return {std::move(a), std::move(b)};
    }

    msg::PlayerZoneInfo card(Player& player) {
        msg::GetPlayerZoneReq request;
        request.set_query_id(player.accid());
        // Clears what arrived earlier, so the card read below shows the state at the time of this
        // request.
        player.client->pending();
        player.client->send(request);
        return await<msg::GetPlayerZoneResp>(*player.client).pz_info();
    }

    /// The player's snapshot after entering again: wisdom, stamina and the topics' wisdom.
    msg::PlayerInfo reentered(Player& player) {
        // The old connection is closed first, so messages not yet read from it are lost; a test
        // must check them before calling this. The battle connection is left alone.
        player.client.reset();
        player.client = enter(player.login);
        // A copy, not a reference, so that a later entry by another player does not change what
        // was returned.
        auto info = snapshot.p_info();
        player.client->pending();
        return info;
    }

    static std::uint32_t topicWisdom(const msg::PlayerInfo& info, std::uint32_t topic) {
        for (const auto& entry : info.b_info().wisdom_info()) {
            if (entry.q_type() == topic) {
                return entry.q_wisdom();
            }
        }
        // A topic without an entry counts as 0, the same as an entry that holds 0.
        return 0;
    }
};

TEST_F(Duel, AQuickMatchPairsTwoPlayersOfOneTopicWithSevenDistinctQuestionsOfItsBank) {
    Player a = join();
    Player b = join();
    Player c = join();
    startMatch(a);
    msg::StartMatchReq other;
    other.set_type(kShortTopic);
    c.client->send(other);
    // The third player asks for the topic with five questions and is turned down at once, so it is
    // not waiting when the other two are paired.
    EXPECT_EQ(await<msg::StartMatchResp>(*c.client).result(), 402u) << "a bank of five makes no duel";

    startMatch(b);
    const auto push = await<msg::NotifyEnterGame>(*a.client);
    EXPECT_EQ(push.type(), kTopic);
    ASSERT_THAT(push.question_list(), SizeIs(7));
    // A set drops repeats, so its size of seven shows that no question was dealt twice.
    const std::set<std::uint64_t> distinct(push.question_list().begin(), push.question_list().end());
    EXPECT_THAT(distinct, SizeIs(7));
    for (const auto id : push.question_list()) {
        EXPECT_EQ(id / 10'000'000, kTopic) << id;
    }
    EXPECT_EQ(push.enemy_info().nickname(), "小明");
    // A duel takes its stamina point when it starts.
    EXPECT_EQ(reentered(a).brain(), 14u);
}

// Takes one duel through the irregular answers: too early, too late, too high and after the end.
// The question moves on when both have closed it. Words sent after a player's own time-out add to
// the total without closing another question, and the sum further down shows which of the scores
// counted.
TEST_F(Duel, TheFirstAnswerOfEachQuestionGoesToTheOpponentAndTheOutcomeIsCreditedOnce) {
    auto [a, b] = pairedPlayers();
    // A known balance, so that the gold from the chest can be checked exactly at the end.
    sql(fmt::format("UPDATE players SET gold = 1000 WHERE accid = {}", a.accid()));
    m_chance.script({0, 0}); // the winner finds a chest of gold

    a.battle->send(answer(280));
    const auto score = await<msg::SyncPlayerScore>(*b.battle);
    EXPECT_EQ(score.accid(), a.accid());
    EXPECT_EQ(score.bout(), 1u);
    EXPECT_EQ(score.score(), 280u);
    // a has closed question 1 and b has not. This answer is dropped altogether: its 250 points are
    // missing from a's total too.
    a.battle->send(answer(250));
    EXPECT_THAT(arrived<msg::SyncPlayerScore>(*b.battle), SizeIs(0)) << "no answer runs ahead of the open question";
    // b's time runs out; the word finished afterwards counts only towards the total.
    b.battle->send(answer(0));
    b.battle->send(answer(150));
    EXPECT_EQ(await<msg::SyncPlayerScore>(*a.battle).score(), 0u);
    EXPECT_THAT(arrived<msg::SyncPlayerScore>(*a.battle), SizeIs(0)) << "a late word closes nothing";

    a.battle->send(answer(301));
    EXPECT_EQ(await<msg::SyncPlayerScore>(*b.battle).score(), 0u) << "more than the rules allow counts nothing";
    b.battle->send(answer(200));
    // The scores pushed for b's answers are read off as they come, so that a later read on this
    // connection finds the one it means.
    await<msg::SyncPlayerScore>(*a.battle);
    // A late word scores as with no second left, 150 at most.
    m_clock.advance(10);
    a.battle->send(answer(250));
    await<msg::SyncPlayerScore>(*b.battle);
    b.battle->send(answer(0));
    // One point over the 150 that a late word can bring, so it adds nothing. The 150 sent after
    // b's first time-out did count.
    b.battle->send(answer(151));
    await<msg::SyncPlayerScore>(*a.battle);
    // Questions 4 to 6 bring 250 to both sides. The last one accepts more than the 300 that limits
    // the others, here 500 and 400.
    for (int question = 4; question <= 7; ++question) {
        m_clock.advance(10);
        a.battle->send(answer(question == 7 ? 500 : 250));
        b.battle->send(answer(question == 7 ? 400 : 250));
        EXPECT_EQ(await<msg::SyncPlayerScore>(*b.battle).bout(), static_cast<std::uint32_t>(question));
    }
    // a: 280 + 0 + 4 × 250 + 500 = 1780; b: 0 + 150 + 200 + 0 + 3 × 250 + 400 = 1500.
    const auto resultA = await<msg::NotifyGameResult>(*a.battle);
    const auto resultB = await<msg::NotifyGameResult>(*b.battle);
    EXPECT_EQ(resultA.result(), msg::WINNER);
    EXPECT_EQ(resultA.winner().score(), 1780u);
    EXPECT_EQ(resultA.loser().score(), 1500u);
    EXPECT_EQ(resultB.result(), msg::LOSER);
    // The winner's result carries the scripted chest; the loser's has none.
    EXPECT_EQ(resultA.c_info().result(), 1u);
    EXPECT_EQ(resultA.c_info().type(), 1u);
    EXPECT_EQ(resultB.c_info().result(), 0u);

    a.battle->send(answer(300));
    // An answer after the last question must not end the game a second time, or wins and wisdom
    // would be credited twice.
    EXPECT_THAT(arrived<msg::NotifyGameResult>(*a.battle), SizeIs(0)) << "the game is over";
    const auto cardA = card(a);
    EXPECT_EQ(cardA.pk_num(), 1u);
    EXPECT_EQ(cardA.pk_win_num(), 1u);
    EXPECT_EQ(cardA.pk_week_up(), 1u);
    EXPECT_EQ(card(b).pk_week_down(), 1u);
    const auto infoA = reentered(a);
    // A win brings 5 points of wisdom and a loss 1, both to the player and to the topic played.
    EXPECT_EQ(infoA.wisdom(), 5u);
    EXPECT_EQ(topicWisdom(infoA, kTopic), 5u);
    EXPECT_EQ(infoA.gold(), 1000u + 100u);
    for (const std::uint32_t counter : infoA.b_info().achievement()) {
        EXPECT_EQ(counter, 0u) << "achievements rise only as the client reports them";
    }
    const auto infoB = reentered(b);
    EXPECT_EQ(infoB.wisdom(), 1u);
    EXPECT_EQ(topicWisdom(infoB, kTopic), 1u);
}

TEST_F(Duel, TheGrowthStageAddsWisdomButNotToTheTopicAndRaisesTheScoreLimit) {
    auto [a, b] = pairedPlayers();
    // The stage is set after the pairing and before the first answer, and it counts from that
    // answer on. The limit of 300 for a question becomes 300 × 1.07 = 321.
    sql(fmt::format("UPDATE players SET icon_id = 8 WHERE accid = {}", a.accid()));
    // Stage 8 scores 7 % more: 321 is allowed on a question, 322 is not.
    a.battle->send(answer(321));
    EXPECT_EQ(await<msg::SyncPlayerScore>(*b.battle).score(), 321u);
    b.battle->send(answer(100));
    await<msg::SyncPlayerScore>(*a.battle);
    // A score over the limit is not cut down to it. It counts as 0 but still closes the question,
    // so the game goes on.
    a.battle->send(answer(322));
    EXPECT_EQ(await<msg::SyncPlayerScore>(*b.battle).score(), 0u);
    b.battle->send(answer(100));
    await<msg::SyncPlayerScore>(*a.battle);
    for (int question = 3; question <= 7; ++question) {
        m_clock.advance(10);
        a.battle->send(answer(200));
        await<msg::SyncPlayerScore>(*b.battle);
        b.battle->send(answer(100));
        // As the game does, the next answer waits for the opponent's: nothing orders two clients' frames otherwise.
        await<msg::SyncPlayerScore>(*a.battle);
    }
    EXPECT_EQ(await<msg::NotifyGameResult>(*a.battle).result(), msg::WINNER);
    const auto info = reentered(a);
    // The topic's own wisdom, checked next, shows that the two extra points go to the player
    // alone.
    EXPECT_EQ(info.wisdom(), 5u + 2u) << "stage 8 brings two more";
    EXPECT_EQ(topicWisdom(info, kTopic), 5u);
}

TEST_F(Duel, OnlyTheAwaitedAccountEntersTheBattleAndOnlyFromItsPlatformAddress) {
    Player a = join();
    Player b = join();
    // Before any pairing there is no game to enter, so the server refuses and closes the
    // connection.
    EXPECT_EQ(enterBattle(a), 106u) << "no game awaits a";
    EXPECT_TRUE(a.battle->closedByServer());
    startMatch(a);
    startMatch(b);
    await<msg::NotifyEnterGame>(*a.client);
    // The refused attempt from another address must not use up a's place: the next line enters
    // from the right one and succeeds.
    EXPECT_EQ(enterBattle(a, "127.0.0.2"), 106u) << "not from where a is logged in";
    EXPECT_EQ(enterBattle(a), 0u);
    // The place is taken once. enterBattle() has let go of the first connection by now, and that
    // does not free it.
    EXPECT_EQ(enterBattle(a), 106u) << "entered once";
}

TEST_F(Duel, APlayerWhoDropsOrStaysSilentIsGoneAndTheOtherWinsAlone) {
    for (const bool drops : {true, false}) {
        SCOPED_TRACE(drops ? "drops" : "silent");
        auto [a, b] = pairedPlayers();
        a.battle->send(answer(250));
        await<msg::SyncPlayerScore>(*b.battle);
        if (drops) {
            b.battle.reset();
        } else {
            // a has answered and waits while b has not, so the silence counts against b alone.
            m_clock.advance(31);
        }
        const auto offline = await<msg::NotifyPlayerOffline>(*a.battle);
        EXPECT_EQ(offline.result(), 0u);
        EXPECT_EQ(offline.accid(), b.accid());
        if (!drops) {
            EXPECT_TRUE(b.battle->closedByServer()) << "the silent player is sent away";
        }
        // That the match request is accepted shows that the server no longer counts b as playing.
        // It is cancelled right after, or b would still be queued when the next round of the loop
        // looks for opponents on the same topic.
        startMatch(b); // gone from that game, free for another
        b.client->send(msg::CancelMatchReq());
        EXPECT_EQ(await<msg::CancelMatchResp>(*b.client).result(), 0u);
        // Question 1 was answered before b went. The other six close with a's answers alone, as
        // nobody is waited for any more.
        for (int question = 2; question <= 7; ++question) {
            a.battle->send(answer(100));
        }
        EXPECT_EQ(await<msg::NotifyGameResult>(*a.battle).result(), msg::WINNER);
    }
}

TEST_F(Duel, APlayerWhoEntersAfterTheOpponentWentLearnsItAtOnce) {
    Player a = join();
    Player b = join();
    startMatch(a);
    startMatch(b);
    await<msg::NotifyEnterGame>(*a.client);
    // b enters and leaves before a has opened its battle connection, so a cannot have seen it
    // happen and has to be told on entering.
    ASSERT_EQ(enterBattle(b), 0u);
    b.battle.reset();
    ASSERT_EQ(enterBattle(a), 0u);
    EXPECT_EQ(await<msg::NotifyPlayerOffline>(*a.battle).accid(), b.accid());
    for (int question = 1; question <= 7; ++question) {
        a.battle->send(answer(100));
    }
    EXPECT_EQ(await<msg::NotifyGameResult>(*a.battle).result(), msg::WINNER);
    EXPECT_THAT(arrived<msg::NotifyGameResult>(*b.client), SizeIs(0)) << "b has left that game";
    // Leaving counts as a lost game, even though b never answered a question.
    EXPECT_EQ(card(b).pk_week_down(), 1u);
}

TEST_F(Duel, OnlyTheSkillsOnTheOpponentsBoardReachTheOpponentAndEachIsPaidFor) {
    auto [a, b] = pairedPlayers();
    sql(fmt::format("UPDATE players SET diamond = 0, gold = 1000 WHERE accid = {}", a.accid()));
    msg::PlayerUseItem selka;
    selka.set_item_id(10009);
    a.battle->send(selka);
    EXPECT_EQ(await<msg::PlayerUseItemResp>(*a.battle).result(), 201u) << "no card and no diamonds";
    EXPECT_THAT(arrived<msg::PlayerUseItem>(*b.battle), SizeIs(0));

    // Exactly the price of this skill, so the balance after it is 0. The attempt refused before
    // cost nothing and does not count towards the game's limit.
    sql(fmt::format("UPDATE players SET diamond = 12 WHERE accid = {}", a.accid()));
    a.battle->send(selka);
    EXPECT_EQ(await<msg::PlayerUseItemResp>(*a.battle).result(), 0u);
    EXPECT_EQ(await<msg::PlayerUseItem>(*b.battle).item_id(), 10009u);
    // Balances are pushed on the platform connection, while the skill itself is answered on the
    // battle connection.
    EXPECT_EQ(await<msg::UpdateDiamond>(*a.client).diamond(), 0u);

    // One card: the first use takes it, and the second finds none left and pays 800 gold.
    sql(fmt::format("INSERT INTO items (accid, item_id, num) VALUES ({}, 10008, 1)", a.accid()));
    msg::PlayerUseItem kalep;
    kalep.set_item_id(10008);
    a.battle->send(kalep);
    EXPECT_EQ(await<msg::PlayerUseItemResp>(*a.battle).result(), 0u);
    EXPECT_THAT(arrived<msg::PlayerUseItem>(*b.battle), SizeIs(0)) << "kalep works on the own board";
    a.battle->send(kalep);
    EXPECT_EQ(await<msg::PlayerUseItemResp>(*a.battle).result(), 0u) << "the card is spent, then gold pays";
    EXPECT_EQ(await<msg::UpdateGold>(*a.client).gold(), 1000u - 800u);

    // Gives the player a card again, so that want of payment cannot be the reason for the refusal.
    // One use of the first skill and two of this one already make three.
    sql(fmt::format("UPDATE items SET num = 1 WHERE accid = {} AND item_id = 10008", a.accid()));
    a.battle->send(kalep);
    EXPECT_EQ(await<msg::PlayerUseItemResp>(*a.battle).result(), 201u) << "three skills a game";
}

TEST_F(Duel, ARobotGameIsCreditedOnceAndARematchMeetsTheSameRobot) {
    Player a = join();
    startMatch(a);
    m_clock.advance(12);
    // The player leaves the queue for a human opponent before asking for a robot.
    a.client->send(msg::CancelMatchReq());
    EXPECT_EQ(await<msg::CancelMatchResp>(*a.client).result(), 0u);
    m_chance.script({1}); // the second robot
    msg::MatchRobotReq robot;
    robot.set_type(kTopic);
    a.client->send(robot);
    const auto game = await<msg::MatchRobotResp>(*a.client);
    EXPECT_EQ(game.result(), 0u);
    EXPECT_EQ(game.robot_id(), kRobot);
    EXPECT_THAT(game.question_list(), SizeIs(7));

    msg::FinishRobotGameReq finished;
    // No battle connection is used against a robot: the client plays the game itself and reports
    // how it ended.
    finished.set_result(msg::WINNER);
    finished.set_type(kTopic);
    a.client->send(finished);
    EXPECT_EQ(await<msg::FinishRobotGameResp>(*a.client).result(), 0u);
    a.client->send(finished);
    // The first report closed the game, so this one finds none open and must not credit the win
    // again.
    EXPECT_EQ(await<msg::FinishRobotGameResp>(*a.client).result(), 1u) << "reported twice";

    msg::ChallengeReq again;
    again.set_model(msg::GM_PVP);
    again.set_enemy_id(kRobot);
    again.set_type(kTopic);
    a.client->send(again);
    const auto challenged = await<msg::ChallengeResp>(*a.client);
    EXPECT_EQ(challenged.result(), 0u);
    // The reply to the challenge brings no questions. They come with the robot request that
    // follows, which then has to meet the challenged robot.
    EXPECT_THAT(challenged.question_list(), SizeIs(0));
    EXPECT_THAT(arrived<msg::PushNewMail>(*a.client), SizeIs(0)) << "a robot gets no mail";
    // A draw of 0 would pick the first robot. Getting the second all the same shows that the
    // rematch decides and not chance.
    m_chance.script({0});
    a.client->send(robot);
    const auto rematch = await<msg::MatchRobotResp>(*a.client);
    EXPECT_EQ(rematch.robot_id(), kRobot);
    EXPECT_THAT(rematch.question_list(), SizeIs(7));

    finished.set_result(msg::BISECT);
    a.client->send(finished);
    EXPECT_EQ(await<msg::FinishRobotGameResp>(*a.client).result(), 0u);
    const auto robotCard = card(a);
    EXPECT_EQ(robotCard.pk_num(), 2u);
    EXPECT_EQ(robotCard.pk_week_up(), 1u);
    EXPECT_EQ(robotCard.pk_week_down(), 0u) << "a draw is no loss";

    m_chance.script({0});
    a.client->send(robot);
    EXPECT_EQ(await<msg::MatchRobotResp>(*a.client).robot_id(), 10001u) << "without a rematch, any robot";

    const auto info = reentered(a);
    // 5 for the win and 3 for the draw.
    EXPECT_EQ(info.wisdom(), 5u + 3u);
    // Three games were begun from 15 points, the last without a result. Queueing for a human
    // opponent and cancelling cost nothing.
    EXPECT_EQ(info.brain(), 12u) << "each robot game takes a point";
}

TEST_F(Duel, APlayerMeetsEveryQuestionOfATopicOnceBeforeAnyTwiceAcrossARestartAndALiveDuelDealsWhatNeitherMet) {
    // A topic of 500 questions, as a full topic holds: 71 duels of seven before the first repeat. One player
    // plays it every day, 69 times against robots and the 70th live against a second player, who has met 140
    // of them. The draws among the questions met as seldom come out as a fixed list of numbers says.
    constexpr int kBank = 500;
    constexpr int kRobotDuels = 69;
    constexpr int kOthersDuels = 20;
    // Replaces the bank of nine from the constructor; the restart makes the server read it.
    m_assets.write("data/topicCategories14/SmallGroups1.plist", bank(kTopic, kBank));
    startServer();
    std::uint32_t seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        // The multiplication overflows on purpose of the sequence, which is well defined for
        // unsigned numbers. The low bits of such a series repeat after few steps, so the shift
        // drops eight of them before a number is used.
        seed = seed * 1'103'515'245u + 12'345u;
        m_chance.script({seed >> 8});
    }
    Player a = join();
    Player b = join();
    const auto playRobot = [&](Player& player) {
        // Each game takes a point of stamina, so without refilling the 15 points would not last
        // for the 69 games.
        sql(fmt::format("UPDATE players SET brain = 15 WHERE accid = {}", player.accid()));
        msg::MatchRobotReq robot;
        robot.set_type(kTopic);
        player.client->send(robot);
        const auto game = await<msg::MatchRobotResp>(*player.client);
        EXPECT_EQ(game.result(), 0u);
        msg::FinishRobotGameReq finished;
        finished.set_result(msg::LOSER);
        finished.set_type(kTopic);
        player.client->send(finished);
        EXPECT_EQ(await<msg::FinishRobotGameResp>(*player.client).result(), 0u);
        return std::vector<std::uint64_t>(game.question_list().begin(), game.question_list().end());
    };
    std::set<std::uint64_t> metByA;
    std::set<std::uint64_t> metByB;
    for (int duel = 1; duel <= kRobotDuels; ++duel) {
        SCOPED_TRACE(duel);
        // At duel 34 of 69. The restart ends both connections, so the two players have to log in
        // again before they go on.
        if (duel == kRobotDuels / 2) {
            // What each has met is kept by the server's database, not its memory.
            startServer();
            a.client = enter(logInAs(a.login.accname(), "908172"));
            b.client = enter(logInAs(b.login.accname(), "908172"));
        }
        const auto questions = playRobot(a);
        ASSERT_THAT(questions, SizeIs(7));
        for (const auto id : questions) {
            // insert() reports false for an id that is in the set already, which would be a
            // question dealt to a twice.
            EXPECT_TRUE(metByA.insert(id).second) << id << " again";
        }
        if (duel <= kOthersDuels) {
            for (const auto id : playRobot(b)) {
                metByB.insert(id);
            }
        }
        // A day passes between the duels, so what a player has met has to be remembered for more
        // than two months.
        m_clock.advance(24 * 3600);
    }
    // 20 × 7 = 140 different ids, so b has not met a question twice either.
    ASSERT_THAT(metByB, SizeIs(kOthersDuels * 7));
    std::set<std::uint64_t> metByNeither;
    for (int serial = 1; serial <= kBank; ++serial) {
        // Builds the same ids as bank(): 14 × 10'000'000 + 10'000 + 1 is 140010001.
        const std::uint64_t id = kTopic * 10'000'000u + 10'000u + static_cast<std::uint64_t>(serial);
        if (!metByA.count(id) && !metByB.count(id)) {
            metByNeither.insert(id);
        }
    }
    // The second player has met some of what the first has not, and left seven that neither has met.
    ASSERT_LT(metByNeither.size(), static_cast<std::size_t>(kBank) - metByA.size());
    ASSERT_GE(metByNeither.size(), 7u);

    // The robot games have drained the stamina, and both players need a point for the live duel.
    sql("UPDATE players SET brain = 15");
    startMatch(a);
    startMatch(b);
    const auto push = await<msg::NotifyEnterGame>(*a.client);
    ASSERT_THAT(push.question_list(), SizeIs(7));
    for (const auto id : push.question_list()) {
        EXPECT_TRUE(metByNeither.count(id)) << id << " was met before";
    }
    // 70 duels with the live one, although nobody has answered in it: questions count as met when
    // they are dealt.
    EXPECT_EQ(scalar(fmt::format("SELECT COUNT(*) FROM questions_met WHERE accid = {}", a.accid())), 70 * 7);
    EXPECT_EQ(scalar(fmt::format("SELECT MAX(times) FROM questions_met WHERE accid = {}", a.accid())), 1);
}

TEST_F(Duel, TheGuidedFirstDuelCountsTheWisdomOfItsLossOnce) {
    Player a = join();
    msg::RecordGuideReq record;
    record.set_guide_type(msg::GT_PVP);
    // Both reports are answered with 0, yet the wisdom below has risen by a single point.
    for (int time = 0; time < 2; ++time) {
        a.client->send(record);
        EXPECT_EQ(await<msg::RecordGuideResp>(*a.client).result(), 0u);
    }
    const auto info = reentered(a);
    EXPECT_EQ(info.wisdom(), 1u);
    EXPECT_EQ(topicWisdom(info, 20), 1u);
    // Played once: the next entry finds it done, and the growth road's tutorial still open.
    EXPECT_EQ(info.b_info().guide_schedule(2), 1u);
    EXPECT_EQ(info.b_info().guide_schedule(1), 0u);
}

// Adds the steps of a duel arranged by mail: the challenge, the friend's answer to it, and a game
// played with nobody on the other side.
class DuelByMail : public Duel {
protected:
    static void challenge(Player& from, const Player& to) {
        msg::ChallengeReq request;
        request.set_model(msg::GM_PVP);
        request.set_enemy_id(to.accid());
        request.set_type(kTopic);
        from.client->send(request);
        const auto reply = await<msg::ChallengeResp>(*from.client);
        EXPECT_EQ(reply.result(), 0u);
        EXPECT_NE(reply.room_id(), 0u);
    }
    static msg::ReadMailResp read(Player& player, std::uint64_t mailId, std::optional<msg::MailOpt> option) {
        // Without an option the field is left unset, which makes it a plain read; with one the
        // same request accepts or refuses the challenge.
        msg::ReadMailReq request;
        request.add_mail_id(mailId);
        if (option) {
            request.set_opt(*option);
        }
        player.client->send(request);
        return await<msg::ReadMailResp>(*player.client);
    }
    /// Plays the seven questions of a game alone.
    static void playAlone(Player& player, std::uint32_t score) {
        // The answers follow one another without waiting, as there is no opponent whose answers
        // could hold a question open.
        for (int question = 1; question <= 7; ++question) {
            player.battle->send(answer(score));
        }
    }
};

TEST_F(DuelByMail, AChallengeOfAnOfflineFriendIsPlayedAloneAndTheFriendPlaysAgainstItsScoresLater) {
    Player a = join();
    Player b = join();
    // Dropping the connection is what makes the friend offline; the account stays and can enter
    // again later.
    b.client.reset();
    a.client->pending();
    challenge(a, b);
    const auto alone = await<msg::NotifyEnterGame>(*a.client);
    EXPECT_FALSE(alone.has_enemy_info()) << "no card: a plays alone";
    EXPECT_THAT(alone.question_list(), SizeIs(7));
    ASSERT_EQ(enterBattle(a), 0u);
    playAlone(a, 200);
    // Seven times 200 makes 1400, but there is nothing to compare it with yet, so the result tells
    // neither win nor loss.
    EXPECT_EQ(await<msg::NotifyGameResult>(*a.battle).result(), msg::NEXT);

    // Right after entry the friend finds the challenge, with its sender and its game.
    b.client = enter(b.login);
    const auto pushed = await<msg::PushNewMail>(*b.client);
    ASSERT_THAT(pushed.mail_info(), SizeIs(1));
    const auto& mail = pushed.mail_info(0);
    EXPECT_EQ(mail.mail_type(), msg::PK_INFO);
    // The id must fit a signed 32-bit number, whose largest value is 2^31 - 1.
    EXPECT_LT(mail.mail_id(), 1ull << 31);
    EXPECT_EQ(mail.sender_info().accid(), a.accid());
    EXPECT_EQ(mail.pk_info().type(), kTopic);
    EXPECT_THAT(mail.pk_info().question_list(), SizeIs(7));

    const auto accepted = read(b, mail.mail_id(), msg::OPT_ACCEPT_PK);
    EXPECT_EQ(accepted.result(), 0u);
    EXPECT_EQ(accepted.opt(), msg::OPT_ACCEPT_PK);
    ASSERT_THAT(accepted.enemy_result().answer_infos(), SizeIs(7)) << "a recorded duel";
    // Index 6 is the seventh question. The recorded scores are those that a sent when it played
    // alone.
    EXPECT_EQ(accepted.enemy_result().answer_infos(6).score(), 200u);
    EXPECT_THAT(arrived<msg::NotifyEnterGame>(*b.client), SizeIs(0));

    msg::SendPKResult result;
    result.set_mail_id(mail.mail_id());
    // The friend owns five cards and reports five uses. Two are left at the end, as three uses are
    // charged at most.
    sql(fmt::format("INSERT INTO items (accid, item_id, num) VALUES ({}, 10008, 5)", b.accid()));
    msg::ItemBaseInfo& kalep = *result.add_use_items();
    kalep.set_item_id(10008);
    kalep.set_use_num(5);
    result.mutable_pk_result()->set_enemy_id(a.accid());
    for (std::uint32_t bout = 1; bout <= 7; ++bout) {
        msg::AnswerInfo& entry = *result.mutable_pk_result()->add_answer_infos();
        entry.set_bout(bout);
        // Six times 150 and 600 on the last question make 1500, which beats the recorded 1400.
        entry.set_score(bout == 7 ? 600 : 150);
    }
    b.client->send(result);
    EXPECT_EQ(await<msg::NotifyGameResult>(*b.client).result(), msg::WINNER) << "1500 against 1400";
    b.client->send(result);
    EXPECT_THAT(arrived<msg::NotifyGameResult>(*b.client), SizeIs(0)) << "a duel counts once";

    const auto outcome = await<msg::PushNewMail>(*a.client);
    ASSERT_THAT(outcome.mail_info(), SizeIs(1));
    EXPECT_EQ(outcome.mail_info(0).mail_type(), msg::PK_RESULT);
    ASSERT_THAT(outcome.mail_info(0).pk_info().pk_result(), SizeIs(1));
    EXPECT_EQ(outcome.mail_info(0).pk_info().pk_result(0).enemy_id(), b.accid());
    EXPECT_EQ(outcome.mail_info(0).pk_info().pk_result(0).result(), msg::LOSER);
    const auto plain = read(a, outcome.mail_info(0).mail_id(), std::nullopt);
    EXPECT_EQ(plain.result(), 0u);
    EXPECT_EQ(plain.opt(), msg::OPT_NONE) << "a plain read says so";
    // The first read used the mail up, so a second finds nothing to read.
    EXPECT_EQ(read(a, outcome.mail_info(0).mail_id(), std::nullopt).result(), 300u) << "read once";
    EXPECT_EQ(reentered(a).wisdom(), 1u);
    const auto infoB = reentered(b);
    EXPECT_EQ(infoB.wisdom(), 5u);
    ASSERT_THAT(infoB.b_info().item_info().items(), SizeIs(1));
    EXPECT_EQ(infoB.b_info().item_info().items(0).num(), 2u) << "three skills a game are paid, no more";
    // Playing alone and getting the outcome later make one game on the card, not two.
    EXPECT_EQ(card(a).pk_num(), 1u);
}

TEST_F(DuelByMail, AnOnlineFriendWhoAcceptsPlaysLiveAndOneWhoIsSilentLeavesTheChallengerAlone) {
    Player a = join();
    Player b = join();
    challenge(a, b);
    const auto pushed = await<msg::PushNewMail>(*b.client);
    ASSERT_THAT(pushed.mail_info(), SizeIs(1));
    const auto accepted = read(b, pushed.mail_info(0).mail_id(), msg::OPT_ACCEPT_PK);
    EXPECT_EQ(accepted.result(), 0u);
    EXPECT_EQ(accepted.enemy_result().answer_infos_size(), 0) << "a live duel";
    EXPECT_EQ(await<msg::NotifyEnterGame>(*a.client).enemy_info().accid(), b.accid());
    EXPECT_EQ(await<msg::NotifyEnterGame>(*b.client).enemy_info().accid(), a.accid());

    Player c = join();
    Player d = join();
    challenge(c, d);
    const auto second = await<msg::PushNewMail>(*d.client);
    // 19 and then 2 seconds stand on both sides of the 20 that a challenger waits: nothing starts
    // at 19 s, and at 21 s the game has.
    m_clock.advance(19);
    EXPECT_THAT(arrived<msg::NotifyEnterGame>(*c.client), SizeIs(0));
    m_clock.advance(2);
    // c hears at once that the time ran out, as after asking to start alone, and plays alone.
    EXPECT_EQ(await<msg::DirectStartGameResp>(*c.client).result(), 0u);
    EXPECT_FALSE(await<msg::NotifyEnterGame>(*c.client).has_enemy_info()) << "after 20 s c plays alone";
    // Accepted while c still plays, the challenge says so and stays for the scores.
    const std::uint64_t waiting = second.mail_info(second.mail_info_size() - 1).mail_id();
    // c has begun alone but has no complete scores to play against yet. The mail must survive this
    // refusal, so that the friend can accept it again later.
    EXPECT_EQ(read(d, waiting, msg::OPT_ACCEPT_PK).result(), 452u);
    EXPECT_EQ(scalar(fmt::format("SELECT COUNT(*) FROM duel_mails WHERE mail_id = {}", waiting)), 1);
}

TEST_F(DuelByMail, ARefusalGoesBackAsAMailWithTheRefuserAndTheTopic) {
    Player a = join();
    Player b = join();
    challenge(a, b);
    const auto pushed = await<msg::PushNewMail>(*b.client);
    // a has the outcome of an earlier challenge unread.
    sql(fmt::format("INSERT INTO mails (accid, mail_type, title, sent_at, sender) VALUES ({0}, 5, '挑战结果', 0, {1});"
                    "INSERT INTO duel_mails (mail_id, challenger, challenged, topic, state, outcome) "
                    "VALUES (last_insert_rowid(), {0}, {1}, {2}, 4, 1)",
                    a.accid(), b.accid(), kTopic));
    const auto refused = read(b, pushed.mail_info(0).mail_id(), msg::OPT_REFUSE_PK);
    EXPECT_EQ(refused.result(), 0u);
    EXPECT_EQ(refused.opt(), msg::OPT_REFUSE_PK);
    const auto refusal = await<msg::PushNewMail>(*a.client);
    // The outcome put in by hand comes first and the refusal after it. A push with the refusal
    // alone would make the client lose the unread outcome.
    ASSERT_THAT(refusal.mail_info(), SizeIs(2)) << "each push replaces the list of outcomes, so it holds them all";
    EXPECT_EQ(refusal.mail_info(0).mail_type(), msg::PK_RESULT);
    EXPECT_EQ(refusal.mail_info(1).mail_type(), msg::PK_REFUSE);
    EXPECT_EQ(refusal.mail_info(1).sender_info().accid(), b.accid());
    EXPECT_EQ(refusal.mail_info(1).pk_info().type(), kTopic);
    // Longer than the 20 s after which an unanswered challenge starts alone, so the refusal must
    // have stopped that wait.
    m_clock.advance(30);
    EXPECT_THAT(arrived<msg::NotifyEnterGame>(*a.client), SizeIs(0)) << "nobody plays a refused challenge";
    EXPECT_EQ(read(b, pushed.mail_info(0).mail_id(), msg::OPT_ACCEPT_PK).result(), 300u) << "the challenge is gone";
    // The challenger may not have seen the refusal when it backs out, so cancelling a challenge
    // that is already gone still gives 0.
    a.client->send(msg::CancelChallengeReq());
    EXPECT_EQ(await<msg::CancelChallengeResp>(*a.client).result(), 0u) << "backing out after a refusal";
}

} // namespace
} // namespace mirvo::test
