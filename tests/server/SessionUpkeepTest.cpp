/*
 * Checks what the server does for a player as time passes: heartbeats, stamina that grows back,
 * and the daily sign-in. Each test moves the stepped clock and then calls pending, which lets the
 * server act on the new time and collects what it pushed. Where a state would take long to reach,
 * the test writes it into the database while the player is offline and then enters again.
 */
#include "server/ServerTestKit.h"

#include <fmt/format.h>

namespace mirvo::test {
namespace {

using SessionUpkeep = ServerTest;

// The server's time in whole seconds, the unit of the messages and of the times stored in the
// database.
std::uint32_t now(const SteppedServerClock& clock) {
    return static_cast<std::uint32_t>(clock.wallMilliseconds() / 1000);
}

TEST_F(SessionUpkeep, HeartbeatsComeRightAfterEntryAndThenRegularlyAndAnswersGetNoAnswer) {
    auto client = newPlayer();
    auto frames = client->pending();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().messageId, toWire(MessageId::Heartbeat));
    EXPECT_EQ(frames.front().as<msg::Heartbeat>().server_time(), now(m_clock));

    client->send(msg::Heartbeat());
    EXPECT_TRUE(client->pending().empty()) << "an answer to a heartbeat is not answered";

    // A client in the background answers nothing for minutes; it keeps its connection.
    int beats = 0;
    // Sixty steps of 5 s make 300 s, and 15 beats in that time mean one every 20 s. Steps shorter
    // than that interval, each followed by a read, let every beat be compared with the time at
    // which it was sent.
    for (int second = 0; second < 300; second += 5) {
        m_clock.advance(5);
        for (const auto& frame : client->pending()) {
            if (frame.messageId == toWire(MessageId::UpdateMailCount)) {
                continue; // the unread mails, told once shortly after entry
            }
            ASSERT_EQ(frame.messageId, toWire(MessageId::Heartbeat));
            EXPECT_EQ(frame.as<msg::Heartbeat>().server_time(), now(m_clock));
            ++beats;
        }
    }
    EXPECT_EQ(beats, 15);
    EXPECT_FALSE(client->closedByServer());
}

TEST_F(SessionUpkeep, StaminaComesBackEveryTenMinutesOfflineAndOnlineUpToTheCap) {
    msg::LoginResponse visitor;
    // The returned client is dropped at once, so the player is offline when the row below is
    // changed.
    newPlayer(&visitor);
    // Spent down to 10 some 21 minutes and 40 seconds ago.
    sql(fmt::format("UPDATE players SET brain = 10, brain_restored_at = {} WHERE accid = {}", now(m_clock) - 1300,
                    visitor.accid()));

    auto client = enter(logInAs(visitor.accname(), "908172"));
    // 1300 s hold two full steps of 600 s, so 10 becomes 12. The 100 s left over count towards the
    // next point, which is why the restore time is now - 100 and not now.
    EXPECT_EQ(snapshot.p_info().brain(), 12u);
    EXPECT_EQ(snapshot.p_info().b_info().last_brain_restore_time(), now(m_clock) - 100);
    client->pending();

    std::vector<std::uint32_t> pushed;
    // 48 steps of 50 s make 2400 s. Points fall due after 500, 1100 and 1700 s; a fourth would be
    // due at 2300 s, but 15 is the cap and nothing more is pushed.
    for (int step = 0; step < 40 * 60 / 50; ++step) {
        m_clock.advance(50);
        for (const auto& frame : client->pending()) {
            if (frame.messageId == toWire(MessageId::UpdateBrain)) {
                const auto push = frame.as<msg::UpdateBrain>();
                EXPECT_EQ(push.accid(), visitor.accid());
                pushed.push_back(push.brain());
            }
        }
        // The next point is due ten minutes after the snapshot's restore time, 500 s after entry.
        if (step == 8) {
            // Step 8 ends at 450 s, just before the point is due, and step 9 at 500 s, exactly
            // when it is.
            EXPECT_TRUE(pushed.empty());
        }
        if (step == 9) {
            EXPECT_EQ(pushed, std::vector<std::uint32_t>{13});
        }
    }
    EXPECT_EQ(pushed, (std::vector<std::uint32_t>{13, 14, 15}));
}

TEST_F(SessionUpkeep, TheFirstEntryOfADayCountsTheSignInAndGivesItsReward) {
    msg::LoginResponse visitor;
    auto client = newPlayer(&visitor);
    // Each value stays empty if its message did not come, which tells no sign-in apart from a
    // sign-in of 0. If a message comes twice, the last one counts.
    const auto signedIn = [](const std::deque<ReceivedFrame>& frames) {
        std::optional<std::uint32_t> times;
        std::optional<std::uint32_t> gold;
        for (const auto& frame : frames) {
            if (frame.messageId == toWire(MessageId::TaskSignNotify)) {
                times = frame.as<msg::TaskSignNotify>().sign_times();
            }
            if (frame.messageId == toWire(MessageId::UpdateGold)) {
                gold = frame.as<msg::UpdateGold>().gold();
            }
        }
        return std::pair(times, gold);
    };
    // Day 1 of the cycle gives 100 gold on top of the 1000 of a new player.
    EXPECT_EQ(signedIn(client->pending()), std::pair(std::optional(1u), std::optional(1100u)));
    EXPECT_EQ(snapshot.p_info().gold(), 1100u) << "the snapshot already holds the reward";

    m_clock.advance(60);
    // The old connection is closed before the next entry, which does not ask to force its way in.
    client.reset();
    client = enter(logInAs(visitor.accname(), "908172"));
    EXPECT_EQ(signedIn(client->pending()).first, std::nullopt) << "the same day counts once";

    m_clock.advance(24 * 3600);
    client.reset();
    client = enter(logInAs(visitor.accname(), "908172"));
    // Day 2 gives 200 gold: 1100 + 200 = 1300.
    EXPECT_EQ(signedIn(client->pending()), std::pair(std::optional(2u), std::optional(1300u)));

    // After the 28th day the cycle starts again.
    sql(fmt::format("UPDATE sign_ins SET sign_times = 28, last_day = 0 WHERE accid = {}", visitor.accid()));
    client.reset();
    client = enter(logInAs(visitor.accname(), "908172"));
    // Day 1 comes after day 28 and pays its 100 again: 1300 + 100 = 1400.
    EXPECT_EQ(signedIn(client->pending()), std::pair(std::optional(1u), std::optional(1400u)));
}

} // namespace
} // namespace mirvo::test
