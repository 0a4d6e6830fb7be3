#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo::server {

struct Server;
class Database;

/// A login: the name and the stored password that open it.
struct Account {
    std::uint32_t accid = 0;
    std::string accname;
    std::string passwordHash;
    /// Created by a quick start: it has no name or password of the player's choosing yet.
    bool isVisitor = false;
};

/// The player behind an account, as far as the login road needs it.
struct Player {
    std::uint32_t accid = 0;
    /// Empty until the player has chosen a name that was accepted.
    std::string nickname;
    std::uint32_t gender = 0;
    std::string location;
};

/// What a new player starts with.
inline constexpr std::uint32_t kStartGold = 1000;
inline constexpr std::uint32_t kStartDiamonds = 20;
inline constexpr std::uint32_t kStartStamina = 15;
inline constexpr std::uint32_t kStartStaminaCap = 15;

/// Account ids have at least eight digits, so they never meet the robots', which lie below 20000.
inline constexpr std::uint32_t kFirstAccountId = 10'000'001;

std::optional<Account> findAccount(Database& database, std::string_view accname);
std::optional<Player> findPlayer(Database& database, std::uint32_t accid);

/// Creates the account and its player with the start values; runs inside a transaction.
std::uint32_t createAccount(Server& server, std::string_view accname, std::string_view passwordHash, bool isVisitor);

} // namespace mirvo::server
