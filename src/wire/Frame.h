#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace google::protobuf {
class MessageLite;
} // namespace google::protobuf

namespace mirvo {

// A frame is a header of four little-endian 32-bit words, then the body: one serialised message.
// Frames follow one another on the stream with nothing in between.

inline constexpr std::size_t kFrameHeaderSize = 16;

/// The largest body we send. Peers hold a frame's whole length in a signed 16-bit value.
inline constexpr std::size_t kMaxSentBodyLength = 32767 - kFrameHeaderSize;

/// The largest body we accept. A peer that announces more is broken or hostile, and loses its connection
/// before anything is allocated for the frame.
inline constexpr std::uint32_t kMaxReceivedBodyLength = 1u << 20;

struct FrameHeader {
    /// The sender's sequence word. Receivers ignore it.
    std::uint32_t sequence = 0;
    std::uint32_t messageId = 0;
    std::uint32_t bodyLength = 0;
    /// The sender's account id, 0 before login. Receivers ignore it.
    std::uint32_t accountId = 0;

    /// Reads the header at the start of `bytes`, which holds at least `kFrameHeaderSize` bytes.
    static FrameHeader read(std::string_view bytes);
    /// Appends the four words to `out`.
    void appendTo(std::string& out) const;

    friend bool operator==(const FrameHeader&, const FrameHeader&) = default;
};

enum class FrameRefusal {
    None,
    /// The peer would refuse to parse the body.
    MissingRequiredField,
    /// The body is longer than `kMaxSentBodyLength`.
    BodyTooLong,
};

struct EncodedFrame {
    /// The header and the body; empty when the frame was refused.
    std::string bytes;
    FrameRefusal refusal = FrameRefusal::None;

    explicit operator bool() const { return refusal == FrameRefusal::None; }
};

/// Frames `body` behind a header with the given words and the body's length.
EncodedFrame encodeFrame(std::uint32_t sequence, std::uint32_t messageId, const google::protobuf::MessageLite& body,
                         std::uint32_t accountId);

} // namespace mirvo
