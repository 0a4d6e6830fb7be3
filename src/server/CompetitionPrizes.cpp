// The end of a competition session: its ranking and its prizes. A session closes a quarter of an hour after it
// began, or when the next one begins; then the places are final and the prizes go out by mail, once, even when
// the server was down at the time. Nothing real is paid: a red-envelope prize is a notice with a code.

#include "server/Competition.h"

#include "server/Server.h"
#include "server/Social.h"

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace mirvo::server {
namespace {

/// The rank list shows this many of a session's finishers.
constexpr int kListedFinishers = 100;
constexpr std::size_t kRedEnvelopePlaces = 50;
/// What a red-envelope notice says of its prize, in the fields the mail box reads.
constexpr char kFundName[] = "《Mirvo》教育基金";
constexpr int kRedEnvelopeIcon = 1;
constexpr int kRedEnvelopeCount = 1;
constexpr char kCodeLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t kCodeLength = 12;

struct Finisher {
    std::uint32_t accid = 0;
    std::uint32_t time = 0;
};

/// The session's finishers by time; ties go to whoever answered first.
std::vector<Finisher> finishers(Server& server, std::int64_t start, int limit = -1) {
    std::vector<Finisher> list;
    auto row = server.database.query("SELECT accid, time_ms FROM competition_entries WHERE start = ? AND finished = 1 "
                                     "ORDER BY time_ms, answered_at, accid LIMIT ?",
                                     start, limit);
    while (row.next()) {
        list.push_back({static_cast<std::uint32_t>(row.integer(0)), static_cast<std::uint32_t>(row.integer(1))});
    }
    return list;
}

/// The exchange tickets of a place in a ticket session.
std::uint32_t ticketsFor(std::size_t place) {
    struct Tier {
        std::size_t lastPlace;
        std::uint32_t tickets;
    };
    constexpr Tier kTiers[] = {{1, 1000}, {10, 500}, {50, 300}, {100, 100}};
    for (const Tier& tier : kTiers) {
        if (place <= tier.lastPlace) {
            return tier.tickets;
        }
    }
    return 0;
}

std::string prizeCode(Server& server) {
    std::string code;
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        code += kCodeLetters[server.chance.below(sizeof kCodeLetters - 1)];
    }
    return code;
}

void payTickets(Server& server, std::uint32_t accid, std::size_t place) {
    const std::uint32_t tickets = ticketsFor(place);
    if (tickets == 0) {
        return;
    }
    NewMail mail;
    mail.owner = accid;
    mail.systemKind = msg::SYS_TICKET_MAIL;
    mail.title = "全民竞技奖券场奖励";
    mail.body =
        "恭喜您在全民竞技奖券场获得第" + std::to_string(place) + "名，奖励" + std::to_string(tickets) + "兑换券";
    mail.attachment = {msg::TICKET, 0, tickets};
    deliverMail(server, mail);
}

void payRedEnvelope(Server& server, std::uint32_t accid, std::size_t place) {
    if (place > kRedEnvelopePlaces) {
        return;
    }
    NewMail mail;
    mail.owner = accid;
    mail.systemKind = msg::SYS_NOTICE_MAIL;
    mail.title = "全民竞技红包场奖励";
    // text % sponsor % detail % icon % count % goods
    mail.body = "恭喜您在全民竞技红包场获得第" + std::to_string(place) + "名%" + kFundName +
                "%您获得价值100元的教育基金，请凭验证码领取%" + std::to_string(kRedEnvelopeIcon) + "%" +
                std::to_string(kRedEnvelopeCount) + "%0";
    mail.code = prizeCode(server);
    deliverMail(server, mail);
}

void closeSession(Server& server, const HeldSession& session) {
    if (server.database.run("UPDATE competition_sessions SET closed = 1 WHERE start = ? AND closed = 0",
                            session.start) == 0) {
        return;
    }
    const auto list = finishers(server, session.start);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (session.kind == SessionKind::Ticket) {
            payTickets(server, list[i].accid, i + 1);
        } else {
            payRedEnvelope(server, list[i].accid, i + 1);
        }
    }
    spdlog::info("the competition session of {} closed with {} finishers", session.start, list.size());
}

void lastSessionList(Server& server, msg::SyncRank& reply) {
    const auto start =
        server.database.integer("SELECT s.start FROM competition_sessions s WHERE s.start <= ? AND EXISTS "
                                "(SELECT 1 FROM competition_entries e WHERE e.start = s.start AND e.finished = 1) "
                                "ORDER BY s.start DESC LIMIT 1",
                                server.now());
    if (!start) {
        return;
    }
    const auto session = findSession(server, *start);
    reply.set_is_fd_award(session && session->closed);
    const auto list = finishers(server, *start, kListedFinishers);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto row = server.database.query(
            "SELECT nickname, gender, wisdom, location, icon_id FROM players WHERE accid = ?", list[i].accid);
        if (!row.next()) {
            continue;
        }
        msg::RankInfo& info = *reply.add_r_list();
        info.set_rank(static_cast<std::uint32_t>(i + 1));
        info.set_accid(list[i].accid);
        info.set_nickname(row.text(0));
        info.set_gender(static_cast<std::uint32_t>(row.integer(1)));
        info.set_iq(static_cast<std::uint32_t>(row.integer(2)));
        info.set_location(row.text(3));
        info.set_icon_id(static_cast<std::uint32_t>(row.integer(4)));
        info.set_time(list[i].time);
    }
}

} // namespace

void closeDueSessions(Competition& competition) {
    Server& server = competition.server;
    server.transact(nullptr, [&] {
        std::vector<std::int64_t> due;
        {
            auto row = server.database.query(
                "SELECT start FROM competition_sessions WHERE closed = 0 AND closes_at <= ? ORDER BY start",
                server.now());
            while (row.next()) {
                due.push_back(row.integer(0));
            }
        }
        for (const std::int64_t start : due) {
            if (const auto session = findSession(server, start)) {
                closeSession(server, *session);
            }
        }
    });
    planClosing(competition);
}

void planClosing(Competition& competition) {
    Server& server = competition.server;
    const auto next = server.database.integer("SELECT MIN(closes_at) FROM competition_sessions WHERE closed = 0");
    if (!next) {
        competition.closing.cancel();
        return;
    }
    competition.closing =
        Timer(server.timers, server.timers.at(*next * 1000, [&competition] { closeDueSessions(competition); }));
}

void installCompetitionRanking(Competition& competition) {
    Server& server = competition.server;
    server.rankLists[msg::RT_FD] = [&server](std::uint32_t, msg::SyncRank& reply) { lastSessionList(server, reply); };
    // What closed while the server was down closes now, at the first turn of the loop.
    planClosing(competition);
}

} // namespace mirvo::server
