#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace mirvo::server {

/// The session ids that the login server hands out and the platform checks on entry. An account may hold a
/// few at once: a player who confirms taking over an account that is online elsewhere enters with the id of
/// the login before, while the client already logs in again beside it.
class Sessions {
public:
    /// A fresh random id for the account, valid from `nowSeconds` on.
    std::uint64_t issue(std::uint32_t accid, std::int64_t nowSeconds);
    /// Whether `id` was issued to the account and has not expired.
    bool check(std::uint32_t accid, std::uint64_t id, std::int64_t nowSeconds) const;

    /// How long an id stays valid. A new player may spend a while on the name form before entering.
    static constexpr std::int64_t kLifetimeSeconds = 24 * 3600;
    /// The ids of an account beyond this many are forgotten, oldest first.
    static constexpr std::size_t kKeptPerAccount = 4;

private:
    struct Issued {
        std::uint64_t id;
        std::int64_t at;
    };
    std::unordered_map<std::uint32_t, std::deque<Issued>> m_issued;
};

} // namespace mirvo::server
