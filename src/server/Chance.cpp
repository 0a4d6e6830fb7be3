/*
 * Draws evenly from libsodium's random generator, without a plain modulo's bias.
 */
#include "server/Chance.h"

#include <sodium.h>

namespace mirvo::server {

std::uint32_t SystemChance::below(std::uint32_t bound) {
    return randombytes_uniform(bound);
}

} // namespace mirvo::server
