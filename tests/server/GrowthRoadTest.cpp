// The server's side of the growth road: passing levels in order for a stamina each, the best stars, the rewards
// that the result screen shows, the graduation chest and portrait, and mentor skills paid for on the platform.

#include "server/ServerTestKit.h"
#include "tables/LevelRewards.h"
#include "tables/PropertyList.h"

#include <fmt/format.h>

namespace mirvo::test {
namespace {

/// Two levels in each of the ten schools.
constexpr int kLevelsPerSchool = 2;

// Starts each test with a new player on a server whose growth road is made here, so that the level
// ids are known: school times 10000 plus level, from 10001 to 100002. The tests report levels
// through finish(), read pushed balances from m_client and check what was kept through column()
// and scalar().
class GrowthRoad : public ServerTest {
protected:
    GrowthRoad() {
        ValueMap schools;
        for (int school = 1; school <= 10; ++school) {
            ValueMap levels;
            for (int level = 1; level <= kLevelsPerSchool; ++level) {
                levels[std::to_string(level)] = Value(ValueMap{{"question_id_0", Value(980000000 + level)}});
            }
            schools[std::to_string(school)] = Value(std::move(levels));
        }
        // The file must be in place before startServer(), which replaces the running server with
        // one that reads it.
        m_assets.write("gamedata/pvetimu.plist", formatPropertyList(Value(std::move(schools))));
        startServer();
        m_client = newPlayer(&m_login);
        // Clears what followed the entry, so a test that reads a gold or stamina push gets the one
        // its own action caused.
        m_client->pending();
        m_accid = m_login.accid();
    }

    // Reads the stored value, not a pushed one. The name goes into the SQL as it is, so it must be
    // a column that holds a whole number.
    std::int64_t column(const char* name) {
        return scalar(fmt::format("SELECT {} FROM players WHERE accid = {}", name, m_accid));
    }

    /// Reports a level and reads the answer; the pushes that follow stay unread.
    msg::FinishLevelResp finish(std::uint32_t levelId, std::uint32_t stars, std::uint32_t secondsLeft = 20,
                                std::uint32_t score = 900) {
        msg::FinishLevelReq request;
        request.set_level_id(levelId);
        request.set_score(score);
        request.set_star(stars);
        request.set_right_num(2);
        request.set_remain_time(secondsLeft);
        m_client->send(request);
        return m_client->receive<msg::FinishLevelResp>();
    }

    /// Passes every level of the schools before `school`, in order, with one star.
    void passSchoolsBefore(int school) {
        for (int earlier = 1; earlier < school; ++earlier) {
            for (int level = 1; level <= kLevelsPerSchool; ++level) {
                // Each pass costs a stamina, and the schools before the tenth have 18 levels, more
                // than a new player's 15 would pay for, so it is filled up every time.
                sql(fmt::format("UPDATE players SET brain = 15 WHERE accid = {}", m_accid));
                // Level 2 of school 9 is 90002. A failed ASSERT leaves only this helper; the test
                // that called it runs on.
                ASSERT_EQ(finish(earlier * 10000 + level, 1).result(), 0u);
                m_client->pending();
            }
        }
    }

    msg::PlayerUseItemResp useItem(std::uint64_t itemId) {
        msg::PlayerUseItem request;
        request.set_item_id(itemId);
        m_client->send(request);
        return m_client->receive<msg::PlayerUseItemResp>();
    }

    std::unique_ptr<TestClient> m_client;
    msg::LoginResponse m_login;
    std::uint32_t m_accid = 0;
};

TEST_F(GrowthRoad, APassedLevelCostsAStaminaAndPaysWhatTheResultScreenShows) {
    const std::uint32_t goldBefore = snapshot.p_info().gold();
    const auto reply = finish(10001, 3, 20);
    EXPECT_EQ(reply.result(), 0u);
    EXPECT_EQ(reply.level_id(), 10001u);
    EXPECT_FALSE(reply.has_c_info()) << "only a school's last level drops a chest";
    const int gold = levelGoldReward(20, 3, 1.0f, false);
    EXPECT_EQ(m_client->receive<msg::UpdateGold>().gold(), goldBefore + gold);
    // 15 less the one that the level costs.
    EXPECT_EQ(m_client->receive<msg::UpdateBrain>().brain(), 14u);
    EXPECT_EQ(column("level"), 10001);

    // Four stars at last: a stamina back on top of the level's own, and the best is kept against a worse replay.
    EXPECT_EQ(finish(10001, 4, 0).result(), 0u);
    m_client->receive<msg::UpdateGold>();
    // A net gain of one, from 14 to 15; an ordinary pass would have left 13.
    EXPECT_EQ(m_client->receive<msg::UpdateBrain>().brain(), 15u);
    EXPECT_EQ(finish(10001, 2, 0).result(), 0u);
    m_client->pending();
    // The two-star replay pays its stamina and gets none back: 15 becomes 14.
    EXPECT_EQ(column("brain"), 14);

    // A VIP on a higher stage earns the stage's rate and the VIP's raise, as the result screen reckons them.
    sql(fmt::format("UPDATE players SET icon_id = 4, vip_until = {} WHERE accid = {}",
                    m_clock.wallMilliseconds() / 1000 + 3600, m_accid));
    const std::int64_t goldNow = column("gold");
    EXPECT_EQ(finish(10002, 2, 33).result(), 0u);
    m_client->pending();
    EXPECT_EQ(column("gold"), goldNow + levelGoldReward(33, 2, stageBonus(4).rewardRate, true));

    // The open connection goes first, or the new entry would be asked about a second login. The
    // snapshot it brings is built from what was kept, so it shows that the worse replay left 10001
    // at four stars.
    m_client.reset();
    server().settle();
    enter(logInAs(m_login.accname(), "908172"));
    const auto& levels = snapshot.p_info().b_info().pve_info();
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[0].level_id(), 10001u);
    EXPECT_EQ(levels[0].star(), 4u);
    EXPECT_EQ(levels[1].level_id(), 10002u);
    EXPECT_EQ(levels[1].star(), 2u);
    EXPECT_EQ(snapshot.p_info().b_info().level(), 10002u);
}

TEST_F(GrowthRoad, AReportThatCannotBeTrueIsRefusedAndCostsNothing) {
    struct Case {
        const char* what;
        std::uint32_t levelId;
        std::uint32_t stars;
        std::uint32_t secondsLeft;
        std::uint32_t result;
    };
    // Each row breaks one rule and keeps the others, so the result tells which check refused it:
    // 402 for the level, 401 for the stars, 400 for the time. 10002 and 20001 exist, but 10001 is
    // not passed yet; the schools here have two levels, so 10003 does not exist.
    const Case cases[] = {
        {"a level beyond the next", 10002, 2, 10, 402},
        {"the next school's first level", 20001, 2, 10, 402},
        {"a level the school does not have", 10003, 2, 10, 402},
        {"a school past the last", 110001, 2, 10, 402},
        {"level 0 of a school", 10000, 2, 10, 402},
        {"no stars", 10001, 0, 10, 401},
        {"five stars", 10001, 5, 10, 401},
        {"more time left than the clock has", 10001, 2, 81, 400},
    };
    for (const Case& c : cases) {
        const auto reply = finish(c.levelId, c.stars, c.secondsLeft);
        EXPECT_EQ(reply.result(), c.result) << c.what;
        EXPECT_EQ(reply.level_id(), c.levelId) << c.what;
    }
    EXPECT_TRUE(m_client->pending().empty()) << "no balance changed";
    EXPECT_EQ(column("brain"), 15);
    EXPECT_EQ(scalar(fmt::format("SELECT COUNT(*) FROM pve_levels WHERE accid = {}", m_accid)), 0);

    // Setting the restore time to now leaves no time in which stamina could have come back, so it
    // is still 0 when the report arrives.
    sql(fmt::format("UPDATE players SET brain = 0, brain_restored_at = {} WHERE accid = {}",
                    m_clock.wallMilliseconds() / 1000, m_accid));
    EXPECT_EQ(finish(10001, 2).result(), 405u) << "without stamina";
    EXPECT_EQ(scalar(fmt::format("SELECT COUNT(*) FROM pve_levels WHERE accid = {}", m_accid)), 0);
}

TEST_F(GrowthRoad, AGraduationDropsAMentorCardAndThePortraitRisesWithEachSchool) {
    msg::UpdateIconIDReq raise;
    raise.set_icon_id(2);
    m_client->send(raise);
    EXPECT_NE(m_client->receive<msg::UpdateIconIDResp>().result(), 0u) << "school 1 is not passed yet";

    EXPECT_EQ(finish(10001, 1).result(), 0u);
    m_client->pending();
    // Fixes the next draw, so it must come before the level that drops the chest. Here a 2 gives
    // one card, item 10009.
    m_chance.script({2});
    const auto last = finish(10002, 1);
    ASSERT_TRUE(last.has_c_info());
    EXPECT_EQ(last.c_info().result(), 1u);
    EXPECT_EQ(last.c_info().type(), 4u);
    EXPECT_EQ(last.c_info().item_id(), 10009u);
    EXPECT_EQ(last.c_info().num(), 1u);
    EXPECT_EQ(scalar(fmt::format("SELECT num FROM items WHERE accid = {} AND item_id = 10009", m_accid)), 1);
    m_client->pending();
    EXPECT_FALSE(finish(10002, 2).has_c_info()) << "the chest drops once";
    m_client->pending();

    // From stage 1, asking for 3 skips 2 and is refused; asking for 2 is then granted, as school 1
    // is passed.
    raise.set_icon_id(3);
    m_client->send(raise);
    EXPECT_NE(m_client->receive<msg::UpdateIconIDResp>().result(), 0u) << "a stage is raised one at a time";
    raise.set_icon_id(2);
    m_client->send(raise);
    EXPECT_EQ(m_client->receive<msg::UpdateIconIDResp>().result(), 0u);
    EXPECT_EQ(column("icon_id"), 2);

    // The client never reports the stage after the last school: the server raises it.
    passSchoolsBefore(10);
    // Writes stage 10 directly, in place of raising it school by school, and fills the stamina for
    // the two levels left. 100001 leaves the stage alone; 100002, the last of school 10, moves it
    // to 11.
    sql(fmt::format("UPDATE players SET icon_id = 10, brain = 15 WHERE accid = {}", m_accid));
    EXPECT_EQ(finish(100001, 1).result(), 0u);
    m_client->pending();
    EXPECT_EQ(column("icon_id"), 10);
    EXPECT_EQ(finish(100002, 1).result(), 0u);
    EXPECT_EQ(column("icon_id"), 11);
    EXPECT_EQ(column("level"), 100002);
}

TEST_F(GrowthRoad, AMentorSkillTakesACardOrItsPriceAndIsRefusedWhenNeitherIsThere) {
    // The balances let each price be paid just once: 800 of 1000 gold leaves 200, and 12 of 12
    // diamonds leaves 0.
    sql(fmt::format("UPDATE players SET gold = 1000, diamond = 12 WHERE accid = {}", m_accid));
    sql(fmt::format("INSERT INTO items (accid, item_id, num) VALUES ({}, 10008, 1)", m_accid));
    EXPECT_EQ(useItem(10008).result(), 0u) << "the card";
    EXPECT_TRUE(m_client->pending().empty());
    EXPECT_EQ(scalar(fmt::format("SELECT num FROM items WHERE accid = {} AND item_id = 10008", m_accid)), 0);

    EXPECT_EQ(useItem(10008).result(), 0u) << "800 gold";
    EXPECT_EQ(m_client->receive<msg::UpdateGold>().gold(), 200u);
    EXPECT_NE(useItem(10008).result(), 0u) << "200 gold is too little";
    EXPECT_EQ(useItem(10007).result(), 0u) << "12 diamonds";
    EXPECT_EQ(m_client->receive<msg::UpdateDiamond>().diamond(), 0u);
    EXPECT_NE(useItem(10007).result(), 0u);
    EXPECT_NE(useItem(4242).result(), 0u) << "no mentor item";
    // Cut to its lower 32 bits, this id would be 10008, a mentor item.
    EXPECT_NE(useItem((1ull << 32) + 10008).result(), 0u) << "an id beyond 32 bits";
    EXPECT_TRUE(m_client->pending().empty());
    EXPECT_EQ(column("gold"), 200);
}

TEST_F(GrowthRoad, TheLevelListIsAnsweredAndTheTutorialEndsWhenRecorded) {
    // Still 0 in the entry made by the constructor; after both tutorials are recorded, a new entry
    // shows 1.
    EXPECT_EQ(snapshot.p_info().b_info().guide_schedule(1), 0u);
    EXPECT_EQ(finish(10001, 3).result(), 0u);
    m_client->pending();
    m_client->send(msg::GetLevelInfoReq());
    const auto list = m_client->receive<msg::GetLevelInfoResp>();
    ASSERT_EQ(list.pve_info_size(), 1);
    EXPECT_EQ(list.pve_info(0).star(), 3u);
    EXPECT_EQ(list.pve_info(0).score(), 900u);

    // The guided first duel comes before the growth road's tutorial.
    for (const msg::GuideType played : {msg::GT_PVP, msg::GT_PVE}) {
        msg::RecordGuideReq done;
        done.set_guide_type(played);
        m_client->send(done);
        EXPECT_EQ(m_client->receive<msg::RecordGuideResp>().result(), 0u);
    }
    m_client.reset();
    server().settle();
    enter(logInAs(m_login.accname(), "908172"));
    EXPECT_EQ(snapshot.p_info().b_info().guide_schedule(1), 1u);
}

TEST_F(GrowthRoad, APlayerWhoFinishedItsTutorialBeforeTheGuidedDuelCameIsNotLedThroughTheDuel) {
    // Only the growth road's tutorial is written as done, straight into the database, since this
    // player has not played the duel. The snapshot from the constructor predates the row, so the
    // player enters again, and that entry must show both indexes as 1.
    sql(fmt::format("INSERT INTO tutorials_done (accid, guide_type, done_at) VALUES ({}, {}, 0)", m_accid,
                    static_cast<int>(msg::GT_PVE)));
    m_client.reset();
    server().settle();
    enter(logInAs(m_login.accname(), "908172"));
    EXPECT_EQ(snapshot.p_info().b_info().guide_schedule(1), 1u);
    EXPECT_EQ(snapshot.p_info().b_info().guide_schedule(2), 1u);
}

} // namespace
} // namespace mirvo::test
