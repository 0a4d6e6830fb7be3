#pragma once

#include "engine/Label.h"
#include "engine/Layer.h"

#include <cstdint>

namespace mirvo {

/// The popup that closes a competition game over the answer scene: the time the whole puzzle took, and that the
/// prizes come by mail. Its one button goes back to the main menu. Opening it counts a finished competition game
/// for the tasks.
class GameAccount : public Layer {
public:
    static Handle<GameAccount> create();

    /// Shows the time used, in seconds with two decimals.
    void SetTime(float seconds);
    /// A rank of `kUnfinishedRank` says that the puzzle was not finished in time; any other changes nothing.
    void SetRank(std::int64_t rank);

    /// The rank of a result that came too late for a prize: −4533 in the server's unsigned 32 bits.
    static constexpr std::int64_t kUnfinishedRank = std::int64_t{std::uint32_t{0} - 4533U};
    static constexpr int kButtonTag = 400;

    const Label* titleLabel() const { return m_titleLabel.get(); }
    const Label* timeLabel() const { return m_timeLabel.get(); }
    const Label* noticeLabel() const { return m_noticeLabel.get(); }

private:
    bool init();

    Handle<Label> m_timeLabel;
    Handle<Label> m_noticeLabel;
    Handle<Label> m_titleLabel;
};

} // namespace mirvo
