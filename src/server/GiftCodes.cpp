// Gift codes: each code of the server's table gives its reward once to each account.

#include "server/Features.h"
#include "server/Rewards.h"
#include "server/Server.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

namespace mirvo::server {
namespace {

constexpr std::uint32_t kNoSuchCode = 300;
constexpr std::uint32_t kAlreadyRedeemed = 827;

/// Codes are compared without regard to the case of their letters and to blanks around them.
std::string normalised(std::string_view code) {
    // Only spaces are cut, not tabs. The empty check comes first because front and back need a
    // character; a code of blanks alone ends up empty.
    while (!code.empty() && code.front() == ' ') {
        code.remove_prefix(1);
    }
    while (!code.empty() && code.back() == ' ') {
        code.remove_suffix(1);
    }
    std::string result(code);
    // toupper is undefined for negative values, which a plain char may hold, hence the unsigned
    // parameter. " mirvo " comes out as "MIRVO".
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

} // namespace

// OR IGNORE leaves a code already in the table as it is, so an amount the operator has changed
// survives a restart. The lookup compares exactly, so codes must be stored in capitals without
// blanks around them, or no input matches them.
void installGiftCodes(Server& server) {
    // The operator adds codes to this table; the first ones come with the server.
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS gift_codes (
            code TEXT PRIMARY KEY,
            item_type INTEGER NOT NULL,
            item_id INTEGER NOT NULL DEFAULT 0,
            amount INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS gift_codes_redeemed (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            code TEXT NOT NULL,
            redeemed_at INTEGER NOT NULL,
            PRIMARY KEY (accid, code));
        INSERT OR IGNORE INTO gift_codes (code, item_type, amount) VALUES
            ('MIRVO', 1, 500), ('XUEBA', 2, 10), ('TILI', 4, 10);
    )");

    server.platform.on<msg::GetPrivilegeCodeAwardReq>(
        Access::Entered, [&server](Connection& connection, const msg::GetPrivilegeCodeAwardReq& request) {
            const std::uint32_t accid = connection.accid();
            // The lookup and the redemption record both use this form, so "mirvo" and "MIRVO"
            // count as one code for an account.
            const std::string code = normalised(request.privilege_code());
            msg::GetPrivilegeCodeAwardResp response;
            Reward reward;
            {
                auto row =
                    server.database.query("SELECT item_type, item_id, amount FROM gift_codes WHERE code = ?", code);
                // An item type unknown to the message enum is answered like an unknown code, which
                // keeps the cast below to declared values.
                if (!row.next() || !msg::ItemType_IsValid(static_cast<int>(row.integer(0)))) {
                    response.set_result(kNoSuchCode);
                    connection.send(response);
                    return;
                }
                reward = {static_cast<msg::ItemType>(row.integer(0)), static_cast<std::uint32_t>(row.integer(1)),
                          static_cast<std::uint32_t>(row.integer(2))};
            }
            // The primary key of account and code makes a second redemption an ignored insert that
            // changes no row, hence the 0. Recording comes before the grant, so a repeated request
            // stops here and pays nothing.
            if (server.database.run("INSERT OR IGNORE INTO gift_codes_redeemed (accid, code, redeemed_at) "
                                    "VALUES (?, ?, ?)",
                                    accid, code, server.now()) == 0) {
                response.set_result(kAlreadyRedeemed);
                connection.send(response);
                return;
            }
            const auto changed = grant(server, accid, reward);
            spdlog::info("account {} redeemed a gift code", accid);
            response.set_result(0);
            connection.send(response);
            pushTotals(server, connection, changed);
        });
}

} // namespace mirvo::server
