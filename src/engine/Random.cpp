/*
 * Steps a 48-bit state and hands out its upper 31 bits; below() and unit() draw through the
 * virtual next(), so a replacement stream feeds them too.
 */
#include "engine/Random.h"

namespace mirvo {
namespace {

constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;

Random* installed = nullptr;

} // namespace

void Random::seed(std::uint32_t value) {
    m_state = (static_cast<std::uint64_t>(value) << 16) | 0x330E;
}

std::int32_t Random::next() {
    m_state = (kMultiplier * m_state + kIncrement) & kMask;
    return static_cast<std::int32_t>(m_state >> 17);
}

int Random::below(int bound) {
    // A bound of zero or less returns without drawing, so the stream stays where it was.
    return bound > 0 ? static_cast<int>(next() % bound) : 0;
}

double Random::unit() {
    return static_cast<double>(next()) / 2147483648.0;
}

Random& random() {
    static Random builtIn;
    return installed ? *installed : builtIn;
}

void setRandom(Random* source) {
    installed = source;
}

} // namespace mirvo
