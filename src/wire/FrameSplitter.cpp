#include "wire/FrameSplitter.h"

#include <algorithm>
#include <utility>

namespace mirvo {

FrameSplitter::Result FrameSplitter::feed(std::string_view bytes, const FrameHandler& onFrame) {
    const std::uint64_t resets = m_resets;
    const auto take = [&bytes](std::size_t wanted) {
        const std::string_view taken = bytes.substr(0, std::min(wanted, bytes.size()));
        bytes.remove_prefix(taken.size());
        return taken;
    };

    // First complete the frame that an earlier read cut off.
    if (!m_partial.empty()) {
        if (m_partial.size() < kFrameHeaderSize) {
            m_partial.append(take(kFrameHeaderSize - m_partial.size()));
            if (m_partial.size() < kFrameHeaderSize) {
                return Result::Fine;
            }
            const FrameHeader header = FrameHeader::read(m_partial);
            if (header.bodyLength > m_maxBodyLength) {
                return refuse(header);
            }
            m_partial.reserve(kFrameHeaderSize + header.bodyLength);
        }
        const FrameHeader header = FrameHeader::read(m_partial);
        const std::size_t missing = kFrameHeaderSize + header.bodyLength - m_partial.size();
        m_partial.append(take(missing));
        if (m_partial.size() < kFrameHeaderSize + header.bodyLength) {
            return Result::Fine;
        }
        // Moved out first, so that a handler that resets the splitter cannot pull the body from under itself.
        const std::string frame = std::exchange(m_partial, {});
        onFrame({header, std::string_view(frame).substr(kFrameHeaderSize)});
        if (m_resets != resets) {
            return Result::Fine;
        }
    }

    // Then every frame that lies whole in this read.
    while (bytes.size() >= kFrameHeaderSize) {
        const FrameHeader header = FrameHeader::read(bytes);
        if (header.bodyLength > m_maxBodyLength) {
            return refuse(header);
        }
        if (bytes.size() - kFrameHeaderSize < header.bodyLength) {
            break;
        }
        onFrame({header, bytes.substr(kFrameHeaderSize, header.bodyLength)});
        if (m_resets != resets) {
            return Result::Fine;
        }
        bytes.remove_prefix(kFrameHeaderSize + header.bodyLength);
    }

    // Keep the start of the frame that this read cut off.
    if (!bytes.empty()) {
        if (bytes.size() >= kFrameHeaderSize) {
            m_partial.reserve(kFrameHeaderSize + FrameHeader::read(bytes).bodyLength);
        }
        m_partial.assign(bytes);
    }
    return Result::Fine;
}

void FrameSplitter::reset() {
    m_partial = std::string();
    ++m_resets;
}

FrameSplitter::Result FrameSplitter::refuse(const FrameHeader& header) {
    m_oversized = header;
    reset();
    return Result::Oversized;
}

} // namespace mirvo
