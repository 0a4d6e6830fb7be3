/*
 * Keeps a tally per address and per account, and hands out a permit for each password check that
 * fits them. Admission raises the in-flight counts, a wrong password moves the tally's forgiveness
 * time onwards, and the permit's end lowers the counts again. Permits point back to their limits,
 * so the limits must outlive them; nothing locks, so calls must not overlap between threads.
 */
#include "server/GuessLimits.h"

#include <algorithm>
#include <utility>

namespace mirvo::server {
namespace {

/// Tallies kept before the settled ones are forgotten: one for each address and account seen lately.
constexpr std::size_t kTalliesBeforePruning = 4096;

} // namespace

// Emptying the source leaves one permit to lower the counts.
GuessLimits::Permit::Permit(Permit&& other) noexcept
    : m_limits(std::exchange(other.m_limits, nullptr)), m_address(std::move(other.m_address)),
      m_account(std::move(other.m_account)), m_now(other.m_now) {}

GuessLimits::Permit& GuessLimits::Permit::operator=(Permit&& other) noexcept {
    if (this != &other) {
        release();
        m_limits = std::exchange(other.m_limits, nullptr);
        m_address = std::move(other.m_address);
        m_account = std::move(other.m_account);
        m_now = other.m_now;
    }
    return *this;
}

GuessLimits::Permit::~Permit() {
    release();
}

void GuessLimits::Permit::wrong() {
    if (!m_limits) {
        return;
    }
    // Debt is added to what is still owed, never to a time already past: two wrong passwords
    // admitted at 100000 on a settled tally give 106000, then 112000.
    const auto charge = [this](Tally& tally) {
        tally.forgivenAt = std::max(tally.forgivenAt, m_now) + kForgiveMilliseconds;
    };
    charge(m_limits->m_addresses[m_address]);
    if (!m_account.empty()) {
        charge(m_limits->m_accounts[m_account]);
    }
}

void GuessLimits::Permit::release() {
    if (!m_limits) {
        return;
    }
    // The tally still exists, since pruning spares those with checks in flight.
    --m_limits->m_addresses[m_address].inFlight;
    if (!m_account.empty()) {
        --m_limits->m_accounts[m_account].inFlight;
    }
    m_limits = nullptr;
}

bool GuessLimits::hasRoom(const Tally& tally, std::int64_t nowMilliseconds) {
    const std::int64_t owed = std::max<std::int64_t>(tally.forgivenAt - nowMilliseconds, 0);
    // With 42000 ms owed and 2 in flight, 42000 + 18000 just fits 60000; a third in flight would
    // refuse.
    return owed + (tally.inFlight + 1) * kForgiveMilliseconds <= kWrongInARow * kForgiveMilliseconds;
}

GuessLimits::Permit GuessLimits::admit(std::string_view address, std::string_view account,
                                       std::int64_t nowMilliseconds) {
    return admit(address, account, nowMilliseconds, true);
}

GuessLimits::Permit GuessLimits::admitNewAccount(std::string_view address, std::int64_t nowMilliseconds) {
    return admit(address, "", nowMilliseconds, false);
}

GuessLimits::Permit GuessLimits::admit(std::string_view address, std::string_view account, std::int64_t nowMilliseconds,
                                       bool guess) {
    // Pruning must precede the references taken below, which an erase could leave dangling.
    if (m_addresses.size() + m_accounts.size() > kTalliesBeforePruning) {
        forgetSettled(nowMilliseconds);
    }
    Tally& byAddress = m_addresses[std::string(address)];
    if (byAddress.inFlight >= kChecksInFlight || (guess && !hasRoom(byAddress, nowMilliseconds))) {
        return {};
    }
    if (!account.empty()) {
        Tally& byAccount = m_accounts[std::string(account)];
        if (!hasRoom(byAccount, nowMilliseconds)) {
            return {};
        }
        ++byAccount.inFlight;
    }
    // Counted only after the account has passed too, so a refusal leaves both counts unchanged.
    ++byAddress.inFlight;
    return Permit(*this, std::string(address), std::string(account), nowMilliseconds);
}

void GuessLimits::forgetSettled(std::int64_t nowMilliseconds) {
    for (auto* tallies : {&m_addresses, &m_accounts}) {
        std::erase_if(*tallies, [nowMilliseconds](const auto& entry) {
            // Such a tally answers like a fresh one, so dropping it changes no decision.
            return entry.second.inFlight == 0 && entry.second.forgivenAt <= nowMilliseconds;
        });
    }
}

} // namespace mirvo::server
