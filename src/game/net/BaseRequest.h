#pragma once

#include "wire/Frame.h"

#include <cstdint>

namespace mirvo {

/// Builds one outgoing frame of the message type `Msg`: the four header words, in frame order, then the
/// serialised body.
template <class Msg>
class BaseRequest {
public:
    /// The frame, or an empty one with the reason it was refused: a required field is unset, or the body is
    /// longer than a frame can carry.
    EncodedFrame getMessage(std::uint32_t sequence, std::uint32_t messageId, const Msg& message,
                            std::uint32_t accountId) {
        m_header = {sequence, messageId, static_cast<std::uint32_t>(message.ByteSizeLong()), accountId};
        return encodeFrame(sequence, messageId, message, accountId);
    }

    const FrameHeader& header() const { return m_header; }

private:
    FrameHeader m_header;
};

} // namespace mirvo
