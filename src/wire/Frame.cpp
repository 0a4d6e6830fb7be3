/*
 * Builds frames for sending and reads headers back. Words are put together byte by byte with
 * shifts, so the layout depends on neither the machine's byte order nor alignment.
 * FrameHeader::read and appendTo must keep the same order of words.
 */
#include "wire/Frame.h"

#include <google/protobuf/message_lite.h>

namespace mirvo {
namespace {

std::uint32_t readWord(std::string_view bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the unsigned cast, a byte such as 0xFF could extend its sign over the higher
        // bits. The bytes 2C 01 00 00 give 300.
        word |= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return word;
}

void appendWord(std::string& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
    }
}

} // namespace

FrameHeader FrameHeader::read(std::string_view bytes) {
    return {readWord(bytes, 0), readWord(bytes, 4), readWord(bytes, 8), readWord(bytes, 12)};
}

void FrameHeader::appendTo(std::string& out) const {
    appendWord(out, sequence);
    appendWord(out, messageId);
    appendWord(out, bodyLength);
    appendWord(out, accountId);
}

EncodedFrame encodeFrame(std::uint32_t sequence, std::uint32_t messageId, const google::protobuf::MessageLite& body,
                         std::uint32_t accountId) {
    if (!body.IsInitialized()) {
        return {{}, FrameRefusal::MissingRequiredField};
    }
    // The header precedes the body, so the length is needed first; checking it before writing also
    // keeps the 32-bit cast exact.
    const std::size_t bodyLength = body.ByteSizeLong();
    if (bodyLength > kMaxSentBodyLength) {
        return {{}, FrameRefusal::BodyTooLong};
    }
    EncodedFrame frame;
    frame.bytes.reserve(kFrameHeaderSize + bodyLength);
    FrameHeader{sequence, messageId, static_cast<std::uint32_t>(bodyLength), accountId}.appendTo(frame.bytes);
    body.AppendToString(&frame.bytes);
    return frame;
}

} // namespace mirvo
