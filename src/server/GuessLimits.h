#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mirvo::server {

/// Limits the password checks that one address and one account may ask for, so that guesses neither find a
/// password nor fill the hashing queue ahead of honest players. An address has a few checks in flight at most;
/// an address and an account each have a small allowance of wrong passwords that refills with time.
class GuessLimits {
public:
    /// Checks in flight for one address at once.
    static constexpr int kChecksInFlight = 4;
    /// Wrong passwords that an address or an account may give in a row.
    static constexpr int kWrongInARow = 10;
    /// How long it takes for one wrong password to be forgiven.
    static constexpr std::int64_t kForgiveMilliseconds = 6000;

    /// One admitted check. It counts as in flight until it goes; `wrong` charges the password to its address and
    /// account.
    class Permit {
    public:
        Permit() = default;
        Permit(Permit&& other) noexcept;
        Permit& operator=(Permit&& other) noexcept;
        Permit(const Permit&) = delete;
        Permit& operator=(const Permit&) = delete;
        ~Permit();

        void wrong();
        explicit operator bool() const { return m_limits != nullptr; }

    private:
        friend class GuessLimits;
        Permit(GuessLimits& limits, std::string address, std::string account, std::int64_t nowMilliseconds)
            : m_limits(&limits), m_address(std::move(address)), m_account(std::move(account)), m_now(nowMilliseconds) {}
        void release();

        GuessLimits* m_limits = nullptr;
        std::string m_address;
        std::string m_account;
        std::int64_t m_now = 0;
    };

    /// A permit for one password check from the address, of the account when one is named; an empty permit when
    /// either has asked for too many. A hash made for a new account guesses nothing, and needs only room in flight.
    Permit admit(std::string_view address, std::string_view account, std::int64_t nowMilliseconds);
    Permit admitNewAccount(std::string_view address, std::int64_t nowMilliseconds);

private:
    struct Tally {
        /// Checks admitted and not done yet.
        int inFlight = 0;
        /// When every wrong password given so far has been forgiven.
        std::int64_t forgivenAt = 0;
    };
    /// Whether one more check fits the tally, counting each check in flight as if it were wrong.
    static bool hasRoom(const Tally& tally, std::int64_t nowMilliseconds);
    Permit admit(std::string_view address, std::string_view account, std::int64_t nowMilliseconds, bool guess);
    void forgetSettled(std::int64_t nowMilliseconds);

    std::unordered_map<std::string, Tally> m_addresses;
    std::unordered_map<std::string, Tally> m_accounts;
};

} // namespace mirvo::server
