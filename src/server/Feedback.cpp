// Players' feedback from the settings screen, kept for the operators, a few a day.

#include "server/Features.h"
#include "server/Server.h"

namespace mirvo::server {
namespace {

constexpr std::int64_t kFeedbackPerDay = 5;
constexpr std::uint32_t kNoFeedbackLeft = 825;

} // namespace

void installFeedback(Server& server) {
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS feedback (
            id INTEGER PRIMARY KEY,
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            written_at INTEGER NOT NULL,
            day INTEGER NOT NULL,
            content TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS feedback_by_day ON feedback (accid, day);
    )");

    server.platform.on<msg::GameSuggestReq>(
        Access::Entered, [&server](Connection& connection, const msg::GameSuggestReq& request) {
            const std::uint32_t accid = connection.accid();
            const std::int64_t now = server.now();
            const std::int64_t day = server.today();
            const std::int64_t sent =
                server.database.integer("SELECT COUNT(*) FROM feedback WHERE accid = ? AND day = ?", accid, day)
                    .value_or(0);
            msg::GameSuggestResp response;
            if (sent >= kFeedbackPerDay) {
                response.set_result(kNoFeedbackLeft);
                connection.send(response);
                return;
            }
            server.database.run("INSERT INTO feedback (accid, written_at, day, content) VALUES (?, ?, ?, ?)", accid,
                                now, day, request.content());
            response.set_result(0);
            // The client takes a count of 0 for a refusal, so the count includes the submission just made.
            response.set_residue_num(static_cast<std::uint32_t>(kFeedbackPerDay - sent));
            connection.send(response);
        });
}

} // namespace mirvo::server
