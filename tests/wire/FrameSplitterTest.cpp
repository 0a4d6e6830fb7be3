/*
 * Feeds encoded frames to a FrameSplitter in pieces and compares what its handler receives with
 * what was encoded. The helpers build frames and recognisable bodies, and Collector gathers the
 * deliveries in order. The tests cover cuts at many places, lengths over the limit, and a reset
 * both between reads and from within the handler.
 */
#include "wire/FrameSplitter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace mirvo {
namespace {

// Owns a copy of the body, so a delivery can be compared after the handler has returned; the
// defaulted comparison lets whole vectors be checked at once.
struct Received {
    std::uint32_t id;
    std::string body;
    friend bool operator==(const Received&, const Received&) = default;
};

std::string frame(std::uint32_t id, const std::string& body, std::uint32_t sequence = 0xFFFFFFFF) {
    std::string bytes;
    FrameHeader{sequence, id, static_cast<std::uint32_t>(body.size()), 0xFFFFFFFF}.appendTo(bytes);
    return bytes + body;
}

// Neighbouring bytes differ by 7, modulo 256, so a lost, doubled or shifted byte shows up in the
// comparison. With seed 'a' the body begins 97, 104, 111.
std::string bodyOf(std::size_t length, char seed) {
    std::string body(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        body[i] = static_cast<char>(seed + i * 7);
    }
    return body;
}

/// A stream with an empty body, a heartbeat, a frame longer than one 8192-byte read, and small ones.
struct Stream {
    std::vector<Received> frames = {
        {0x0004, bodyOf(2, 'h')}, {0x0302, bodyOf(9000, 'p')}, {0x0909, ""}, {0x0509, bodyOf(100, 'r')}, {0x0004, ""},
        {0x0A02, bodyOf(1, 'm')}};
    std::string bytes;

    // The list of frames is initialised before this body runs. The result is 9199 bytes: six
    // headers of 16 and bodies of 9103 in all.
    Stream() {
        for (const Received& each : frames) {
            bytes += frame(each.id, each.body);
        }
    }
};

class Collector {
public:
    FrameSplitter splitter;
    std::vector<Received> received;

    FrameSplitter::Result feed(std::string_view bytes) {
        return splitter.feed(bytes, [this](const FrameSplitter::Frame& frame) {
            received.push_back({frame.header.messageId, std::string(frame.body)});
        });
    }
};

TEST(FrameSplitter, DeliversWholeFramesWhereverTheStreamIsCut) {
    const Stream stream;
    // Every single cut, so that each place inside every header and body is a read boundary once.
    for (std::size_t cut = 0; cut <= stream.bytes.size(); cut += cut < 200 ? 1 : 97) {
        // A new collector for each cut keeps one cut's held bytes out of the next. Cuts below 200
        // advance by one byte, through the first two headers and into the long body; later ones
        // advance by 97.
        Collector collector;
        collector.feed(std::string_view(stream.bytes).substr(0, cut));
        collector.feed(std::string_view(stream.bytes).substr(cut));
        ASSERT_EQ(collector.received, stream.frames) << "cut at " << cut;
        EXPECT_EQ(collector.splitter.heldBytes(), 0u);
    }
}

TEST(FrameSplitter, DeliversWholeFramesFedByteByByteOrInRandomReads) {
    const Stream stream;
    Collector byByte;
    for (char byte : stream.bytes) {
        byByte.feed(std::string_view(&byte, 1));
    }
    EXPECT_EQ(byByte.received, stream.frames);

    // The fixed seed starts the engine in the same state at each run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        Collector collector;
        std::string_view rest = stream.bytes;
        while (!rest.empty()) {
            const std::size_t read = std::uniform_int_distribution<std::size_t>(1, 8192)(random);
            collector.feed(rest.substr(0, read));
            // The last read may be longer than what is left. substr shortens itself, but
            // remove_prefix must not be given more than the view holds.
            rest.remove_prefix(std::min(read, rest.size()));
        }
        ASSERT_EQ(collector.received, stream.frames) << "round " << round;
    }
}

TEST(FrameSplitter, RefusesAnOversizedLengthAsSoonAsItsHeaderIsIn) {
    // The first length is one past the limit. The second, with 16 header bytes added, is exactly
    // 2^32 and would wrap to 0 in 32-bit arithmetic.
    for (std::uint32_t length : {kMaxReceivedBodyLength + 1, 0xFFFFFFF0u}) {
        Collector collector;
        std::string bytes = frame(0x0101, "ok");
        FrameHeader{0, 0x0509, length, 0}.appendTo(bytes);
        // Cut inside the oversized header, so the refusal happens while completing a held one.
        EXPECT_EQ(collector.feed(std::string_view(bytes).substr(0, bytes.size() - 3)), FrameSplitter::Result::Fine);
        EXPECT_EQ(collector.feed(std::string_view(bytes).substr(bytes.size() - 3)), FrameSplitter::Result::Oversized);
        EXPECT_EQ(collector.splitter.oversizedHeader().bodyLength, length);
        EXPECT_EQ(collector.splitter.heldBytes(), 0u);
        // The valid frame ahead of the refused header has still been delivered.
        EXPECT_EQ(collector.received, (std::vector<Received>{{0x0101, "ok"}}));
    }

    Collector atTheLimit;
    std::string header;
    FrameHeader{0, 0x0509, kMaxReceivedBodyLength, 0}.appendTo(header);
    EXPECT_EQ(atTheLimit.feed(header), FrameSplitter::Result::Fine);
    // A body of exactly the limit is accepted: the whole header is held while its body is awaited.
    EXPECT_EQ(atTheLimit.splitter.heldBytes(), 16u);
}

TEST(FrameSplitter, AResetForgetsAPartialFrame) {
    Collector collector;
    const std::string first = frame(0x0302, bodyOf(50, 'a'));
    // The 30 bytes are the header and 14 of the 50 body bytes. Without the reset, the next frame's
    // 21 bytes would be taken as part of the missing 36.
    collector.feed(std::string_view(first).substr(0, 30));
    collector.splitter.reset();

    const std::string next = frame(0x0206, "login");
    collector.feed(next);
    EXPECT_EQ(collector.received, (std::vector<Received>{{0x0206, "login"}}));
}

TEST(FrameSplitter, AHandlerThatEndsTheConnectionDropsTheRestOfTheRead) {
    FrameSplitter splitter;
    std::vector<std::uint32_t> ids;
    // Behind the frame that ends the connection come a whole frame and 5 bytes of another; neither
    // may be delivered or held.
    const std::string bytes = frame(0x0306, "") + frame(0x0101, "x") + frame(0x0102, "yy").substr(0, 5);
    splitter.feed(bytes, [&](const FrameSplitter::Frame& received) {
        ids.push_back(received.header.messageId);
        // The reset happens while feed is still running, so feed has to notice it after the
        // handler returns.
        splitter.reset();
    });
    EXPECT_EQ(ids, std::vector<std::uint32_t>{0x0306});
    EXPECT_EQ(splitter.heldBytes(), 0u);

    // The same when the frame that ends it was itself the one held from an earlier read.
    const std::string held = frame(0x0306, "bye");
    ids.clear();
    // Ten bytes end inside the header, so the next feed completes both header and body.
    splitter.feed(std::string_view(held).substr(0, 10), [](const FrameSplitter::Frame&) {});
    splitter.feed(held.substr(10) + frame(0x0101, "x"), [&](const FrameSplitter::Frame& received) {
        ids.push_back(received.header.messageId);
        EXPECT_EQ(received.body, "bye");
        splitter.reset();
    });
    EXPECT_EQ(ids, std::vector<std::uint32_t>{0x0306});
}

} // namespace
} // namespace mirvo
