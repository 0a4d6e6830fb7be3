#pragma once

#include "server/Chance.h"
#include "server/Clock.h"
#include "server/Connection.h"
#include "server/Database.h"
#include "server/GameData.h"
#include "server/GuessLimits.h"
#include "server/Handlers.h"
#include "server/PasswordHasher.h"
#include "server/Sessions.h"
#include "server/Timers.h"
#include "wire/Messages.h"

#include <asio/io_context.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mirvo::server {

struct DuelArena;
struct WisdomOrder;

/// Settings that the operator may change.
struct Settings {
    /// The password that visitor accounts are created with and that their clients send ever after.
    std::string visitorPassword = "908172";
    /// A competition session every so many seconds in place of the timetable; 0 keeps the timetable.
    std::int64_t competitionEverySeconds = 0;
};

/// The entered platform connection of each account online.
class Presence {
public:
    /// The account's live connection, or null.
    std::shared_ptr<Connection> find(std::uint32_t accid) const;
    void bind(std::uint32_t accid, const std::shared_ptr<Connection>& connection);
    /// Forgets the account's connection if it is this one.
    void unbind(std::uint32_t accid, const Connection& connection);
    bool isOnline(std::uint32_t accid) const { return find(accid) != nullptr; }

private:
    std::unordered_map<std::uint32_t, std::weak_ptr<Connection>> m_connections;
};

/// What happens around one successful entry, for the features that take part in it.
struct Entering {
    std::shared_ptr<Connection> connection;
    std::uint32_t accid;
    /// Runs after the snapshot has been sent, in order: pushes that the client must see after it.
    std::vector<std::function<void()>> afterSnapshot;
};

/// The services that every feature's handlers use, and the places where features plug in.
struct Server {
    Server(asio::io_context& loop_, Database& database_, const Clock& clock_, Timers& timers_, PasswordHasher& hasher_,
           const GameData& data_, const Settings& settings_, Chance& chance_)
        : loop(loop_), database(database_), clock(clock_), timers(timers_), hasher(hasher_), data(data_),
          settings(settings_), chance(chance_) {}
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    asio::io_context& loop;
    Database& database;
    const Clock& clock;
    Timers& timers;
    PasswordHasher& hasher;
    const GameData& data;
    const Settings& settings;
    Chance& chance;
    Sessions sessions;
    Presence presence;
    GuessLimits guesses;

    Handlers login;
    Handlers platform;
    Handlers battle;

    /// Runs in the transaction that creates an account, to give the new player a start.
    std::vector<std::function<void(std::uint32_t accid)>> onAccountCreated;
    /// Runs while an entry is accepted, before the snapshot is built; may change the player's state.
    std::vector<std::function<void(Entering&)>> onEntering;
    /// Each adds its part of the login snapshot.
    std::vector<std::function<void(std::uint32_t accid, msg::PlayerInfo& info)>> snapshotParts;
    /// The rank lists that features keep, by `GetRank.rank_type`: each fills the reply's rows for the player.
    std::map<int, std::function<void(std::uint32_t accid, msg::SyncRank& reply)>> rankLists;
    /// Runs when a connection of any of the servers has closed, for the features that keep something for it.
    std::vector<std::function<void(Connection& connection)>> onClosed;
    /// Asked in turn about every mail read before the mail box itself; one that takes the request answers it.
    std::vector<std::function<bool(Connection& connection, const msg::ReadMailReq& request)>> mailReaders;

    /// The duels being matched, played and awaited.
    std::shared_ptr<DuelArena> duels;
    /// The national list's order, kept as the players' wisdom changes.
    std::shared_ptr<WisdomOrder> wisdomOrder;

    /// Where clients reach the platform and battle servers, for the replies that tell them.
    std::uint16_t platformPort = 0;
    std::uint16_t battlePort = 0;
    /// The address clients are told to use; empty when the server listens on every address, in which case
    /// they are told the address they reached it at.
    std::string publicAddress;
    /// Set once a request met a damaged page of the database file.
    bool databaseDamaged = false;

    std::int64_t now() const { return clock.wallSeconds(); }
    /// Today on the server's local calendar, as YYYYMMDD: days change where the client's day test sees them.
    std::int64_t today() const;
    /// The address to give a client of this connection for the platform and battle servers.
    std::string addressFor(const Connection& connection) const;

    /// Runs `body` in one transaction. A fault rolls it back, is logged and costs the connection, if any, that
    /// the work was for; the server goes on. Inside a turn of the loop the transaction is one of the turn's,
    /// which commit together at its end, or earlier once a turn has gathered many.
    void transact(Connection* connection, const std::function<void()>& body);

    /// Runs `work` in a transaction of its own once the requests that have come are handled: bookkeeping that
    /// nobody waits for at once, such as crediting a duel that has just ended, yields to the answers that other
    /// players wait for. A turn gives it a slice of its time, and what is left when the server stops runs first.
    void defer(std::function<void()> work);
    /// Runs deferred work, in order, until none is left or `budget` has gone; whether any ran.
    bool runDeferred(std::chrono::microseconds budget);
    bool hasDeferred() const { return !m_deferred.empty(); }

    /// Opens a turn: the transactions from now on commit together at `commitTurn`.
    void beginTurn();
    /// Commits the turn's transactions, whose replies go out only now. When that fails, nothing of the turn is
    /// kept: it is logged, and every connection that the turn worked for is closed.
    void commitTurn();

private:
    std::deque<std::function<void()>> m_deferred;
    /// The connections that the open turn has worked for.
    std::vector<std::weak_ptr<Connection>> m_turnConnections;
    bool m_inTurn = false;
    std::chrono::steady_clock::time_point m_groupStarted;
};

} // namespace mirvo::server
