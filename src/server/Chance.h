#pragma once

#include <cstdint>

namespace mirvo::server {

/// Where the server takes its chances from. Standing alone it draws from the system; inside the game, and under
/// the driver, from the game's own seeded stream, so that a seed replays the server's draws too.
class Chance {
public:
    virtual ~Chance() = default;
    /// A number from 0 to `bound` - 1; `bound` is above 0.
    virtual std::uint32_t below(std::uint32_t bound) = 0;
};

class SystemChance final : public Chance {
public:
    std::uint32_t below(std::uint32_t bound) override;
};

} // namespace mirvo::server
