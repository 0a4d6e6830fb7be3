#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "wire/Frame.h"

namespace mirvo {

/// Cuts the byte stream of one connection into whole frames, however its reads happen to cut it: a read
/// may end inside a header or a body, hold several frames, or finish one frame and start the next.
class FrameSplitter {
public:
    struct Frame {
        FrameHeader header;
        /// Valid until the handler returns.
        std::string_view body;
    };
    using FrameHandler = std::function<void(const Frame&)>;

    enum class Result {
        Fine,
        /// A header announced a body above the limit. Everything held is forgotten, and the caller closes the
        /// connection, since nothing after such a header can be trusted.
        Oversized,
    };

    explicit FrameSplitter(std::uint32_t maxBodyLength = kMaxReceivedBodyLength) : m_maxBodyLength(maxBodyLength) {}

    /// Hands each frame that `bytes` completes to `onFrame`, in stream order, and keeps the start of a frame
    /// that is still incomplete. When `onFrame` resets the splitter, because the connection ended, the rest
    /// of `bytes` is dropped.
    Result feed(std::string_view bytes, const FrameHandler& onFrame);

    /// Forgets a partial frame. A connection calls it when it ends, so that the next one starts clean.
    void reset();

    /// Bytes held of a frame that is not complete yet.
    std::size_t heldBytes() const { return m_partial.size(); }

    /// The header that made the last `feed` report `Oversized`.
    const FrameHeader& oversizedHeader() const { return m_oversized; }

private:
    Result refuse(const FrameHeader& header);

    std::uint32_t m_maxBodyLength;
    std::string m_partial;
    FrameHeader m_oversized;
    std::uint64_t m_resets = 0;
};

} // namespace mirvo
