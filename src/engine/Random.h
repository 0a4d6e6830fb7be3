#pragma once

#include <cstdint>

namespace mirvo {

/// The game's one stream of pseudo-random numbers: every draw of the game comes from it, so that a seed
/// replays a whole game. A 48-bit linear congruential generator.
class Random {
public:
    virtual ~Random() = default;
    /// Starts the stream again from a seed.
    virtual void seed(std::uint32_t value);
    /// The next number, from 0 to 2^31 − 1.
    virtual std::int32_t next();

    /// A number from 0 to bound − 1; 0 when bound is not positive.
    int below(int bound);
    /// A number from 0 up to, not including, 1.
    double unit();

private:
    std::uint64_t m_state = 0x330E;
};

/// The stream in use.
Random& random();
/// Installs another stream that outlives its use; null goes back to the built-in one.
void setRandom(Random* source);

} // namespace mirvo
