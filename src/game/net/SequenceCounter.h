#pragma once

#include <cstdint>

namespace mirvo {

/// The first word of every frame sent on the platform and the battle connection: a running count in bits
/// 4 to 29 and a random low nibble that is never 0. The login connection sends 0 instead.
class SequenceCounter {
public:
    /// The count starts just below its top, so the first word after a start or a reset carries 0x3FFFFFF
    /// and the second 1.
    static constexpr std::uint32_t kStart = 0x3FFFFFE;
    static constexpr std::uint32_t kTop = 0x3FFFFFF;

    /// Advances the count and makes the word; `draw` is a number from the game's random stream.
    std::uint32_t next(std::uint32_t draw) {
        m_count = m_count % kTop + 1;
        return m_count << 4 | (draw % 15 + 1);
    }

    void reset() { m_count = kStart; }
    std::uint32_t count() const { return m_count; }

private:
    std::uint32_t m_count = kStart;
};

} // namespace mirvo
