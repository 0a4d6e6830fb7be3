// A disk that fills up under the server: the request that could not be written fails as a whole and is not
// answered as done, the server says why and goes on, and once there is room again everything is as it was.

#include "tables/FullDisk.h"
#include "server/ServerTestKit.h"

namespace mirvo::test {
namespace {

constexpr char kGiftCode[] = "MIRVO";
constexpr std::uint32_t kGiftGold = 500;

using DiskFull = ServerTest;

TEST_F(DiskFull, ARequestThatCannotBeWrittenChangesNothingAndIsNotAnsweredAsDone) {
    msg::LoginResponse visitor;
    auto client = newPlayer(&visitor);
    const std::uint32_t gold = snapshot.p_info().gold();
    client->pending();

    msg::GetPrivilegeCodeAwardReq redeem;
    redeem.set_privilege_code(kGiftCode);
    {
        const FullDisk full;
        client->send(redeem);
        for (const ReceivedFrame& frame : client->pending()) {
            EXPECT_NE(frame.messageId, toWire(MessageId::GetPrivilegeCodeAwardResp)) << "answered as if written";
            EXPECT_NE(frame.messageId, toWire(MessageId::UpdateGold)) << "gold that was never kept";
        }
        EXPECT_TRUE(client->closedByServer());
        // Nor is a new player given an account that was never kept.
        TestClient login(server(), server().loginPort());
        login.send(visitorRequest());
        for (const ReceivedFrame& frame : login.pending()) {
            if (frame.messageId == toWire(MessageId::LoginResponse)) {
                EXPECT_NE(frame.as<msg::LoginResponse>().result(), 0u) << "an account that was never written";
            }
        }
    }

    // With room again, on a server started anew over the same data, the code pays once.
    startServer();
    client = enter(logInAs(visitor.accname(), "908172"));
    EXPECT_EQ(snapshot.result(), 0u);
    EXPECT_EQ(snapshot.p_info().gold(), gold);
    client->pending();
    client->send(redeem);
    EXPECT_EQ(client->receive<msg::GetPrivilegeCodeAwardResp>().result(), 0u);
    EXPECT_EQ(client->receive<msg::UpdateGold>().gold(), gold + kGiftGold);
    client->send(redeem);
    EXPECT_NE(client->receive<msg::GetPrivilegeCodeAwardResp>().result(), 0u);
}

} // namespace
} // namespace mirvo::test
