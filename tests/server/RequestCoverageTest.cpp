// Every request that the game can send finds its handler on the server that the game sends it to: a request
// without one would leave the player waiting under the overlay until the network error.

#include "server/Database.h"
#include "server/Features.h"
#include "server/GameData.h"
#include "server/PasswordHasher.h"
#include "server/Server.h"
#include "server/ServerTestKit.h"
#include "server/Timers.h"
#include "tables/Resources.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <map>
#include <set>

namespace mirvo::test {
namespace {

enum class Peer { Login, Platform, Battle };

/// The requests that go elsewhere than to the platform server, which takes all the others.
const std::map<MessageId, std::set<Peer>> kElsewhere = {
    {MessageId::Heartbeat, {Peer::Login, Peer::Platform, Peer::Battle}},
    {MessageId::LoginRequest, {Peer::Login}},
    {MessageId::EnterServer, {Peer::Platform, Peer::Battle}},
    {MessageId::PlayerPvpAnswer, {Peer::Battle}},
    {MessageId::PlayerUseItem, {Peer::Platform, Peer::Battle}},
};

TEST(RequestCoverage, EveryRequestOfTheCatalogueHasAHandlerWhereTheGameSendsIt) {
    TemporaryDirectory directory;
    asio::io_context loop;
    auto database = server::Database::open(directory.path() / "server.db");
    SteppedServerClock clock;
    ScriptedChance chance;
    server::Timers timers;
    server::PasswordHasher hasher(loop);
    const server::GameData data = server::GameData::load(resourceDirectories());
    const server::Settings settings;
    server::Server server(loop, *database, clock, timers, hasher, data, settings, chance);
    database->transaction([&] { server::installFeatures(server); });

    const std::map<Peer, const server::Handlers*> handlers = {
        {Peer::Login, &server.login}, {Peer::Platform, &server.platform}, {Peer::Battle, &server.battle}};
    const std::map<Peer, const char*> names = {
        {Peer::Login, "login"}, {Peer::Platform, "platform"}, {Peer::Battle, "battle"}};
    for (const MessageEntry& entry : messageCatalogue()) {
        if (entry.direction != Direction::ToServer && entry.direction != Direction::Both) {
            continue;
        }
        const auto elsewhere = kElsewhere.find(entry.id);
        const std::set<Peer> peers = elsewhere == kElsewhere.end() ? std::set{Peer::Platform} : elsewhere->second;
        for (const Peer peer : peers) {
            EXPECT_TRUE(handlers.at(peer)->handles(entry.id))
                << "the " << names.at(peer) << " server does not handle " << entry.typeName;
        }
    }
}

} // namespace
} // namespace mirvo::test
