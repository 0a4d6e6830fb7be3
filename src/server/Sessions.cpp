/*
 * Keeps the recent random ids of each account in memory, appended by issue and searched by check,
 * which uses none up, so an id can pass repeatedly.
 */
#include "server/Sessions.h"

#include <sodium.h>

#include <algorithm>

namespace mirvo::server {

std::uint64_t Sessions::issue(std::uint32_t accid, std::int64_t nowSeconds) {
    std::uint64_t id = 0;
    // Zero is drawn again, since check refuses it.
    while (id == 0) {
        randombytes_buf(&id, sizeof id);
    }
    auto& issued = m_issued[accid];
    issued.push_back({id, nowSeconds});
    while (issued.size() > kKeptPerAccount) {
        issued.pop_front();
    }
    return id;
}

bool Sessions::check(std::uint32_t accid, std::uint64_t id, std::int64_t nowSeconds) const {
    const auto found = m_issued.find(accid);
    if (found == m_issued.end() || id == 0) {
        return false;
    }
    // An id issued at 1000 passes until 87399 and fails from 87400.
    return std::any_of(found->second.begin(), found->second.end(), [&](const Issued& issued) {
        return issued.id == id && nowSeconds - issued.at < kLifetimeSeconds;
    });
}

} // namespace mirvo::server
