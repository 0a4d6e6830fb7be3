// The client's side of the wire: a stream of frames, cut wherever the reads fall, through the frame splitter
// into every handler of the session, while the real game runs on its own servers and its screens react.

#include "FuzzedMessage.h"

#include "drive/Driver.h"
#include "engine/Director.h"
#include "game/model/DataManagement.h"
#include "game/session/NetWorkManager.h"
#include "journeys/GuidedDuel.h"
#include "wire/FrameSplitter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mirvo::fuzz {
namespace {

namespace duel = test::duel;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr std::size_t kMaxRead = 512;

/// The game, brought to the main menu as a new player by touch, past the story and the guided first duel.
std::unique_ptr<drive::Driver> startGame() {
    // Drawing takes most of a frame's time: the frames between reads are played unseen, and each input ends with
    // one drawn frame of whatever it left on the screen.
    auto driver = std::make_unique<drive::Driver>(drive::Driver::Options{.draw = false});
    // Each step as a player takes it, with the moment that the wait overlay lingers after an answer.
    const auto settled = [&driver](bool done) {
        driver->step(0.3);
        return done;
    };
    const char* failed = !settled(driver->waitFor("快速登录") && driver->tap("快速登录")) ? "the quick start"
                         : !settled(driver->waitFor("GO") && driver->tap("请输入昵称"))   ? "the name form"
                         : !(driver->type("模糊测试") && driver->tap("GO"))               ? "the name"
                                                                            : duel::stuckInTheFirstDuel(*driver);
    if (failed) {
        std::fprintf(stderr, "the game did not get past %s\n", failed);
        std::abort();
    }
    return driver;
}

/// The game, made in one go so that it ends before the game's services at exit, and started before the first
/// input so that its start, long under the sanitizers, counts against no input's time.
drive::Driver& game() {
    static const std::unique_ptr<drive::Driver> driver = startGame();
    return *driver;
}

/// Hands one frame to the session as a connection does: heartbeats are the connection's own, the rest go to
/// the handler registered for the id, if any.
void deliver(const FrameSplitter::Frame& frame) {
    if (frame.header.messageId == toWire(MessageId::Heartbeat)) {
        return;
    }
    const auto handler = NetWorkManager::getInstance()->getDispatcher().getReceiveHandler(frame.header.messageId);
    if (handler) {
        handler(static_cast<int>(frame.body.size()), std::string(frame.body));
    }
}

} // namespace
} // namespace mirvo::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mirvo::fuzz::game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace mirvo;
    using namespace mirvo::fuzz;
    static const std::vector<MessageId> replies = idsSentBy({Direction::ToClient, Direction::Both, Direction::Listed});
    drive::Driver& driver = game();
    const DataManagement& store = *DataManagement::getInstance();
    const std::vector<std::uint64_t> hints = {0, 1, static_cast<std::uint32_t>(store._userData._OwnInformation._accid),
                                              0xffffffffu};

    FuzzedDataProvider data(bytes, size);
    FrameSplitter splitter;
    std::string stream;
    while (data.remaining_bytes() > 0) {
        stream += fuzzedFrame(data, replies, hints);
        // Reads end where they will: inside a header, inside a body, or after several frames.
        while (!stream.empty() && data.ConsumeBool()) {
            const std::size_t read = std::min(stream.size(), data.ConsumeIntegralInRange<std::size_t>(1, kMaxRead));
            if (splitter.feed(std::string_view(stream).substr(0, read), deliver) == FrameSplitter::Result::Oversized) {
                splitter.reset();
            }
            stream.erase(0, read);
        }
        // Now and then the screens get a frame to react between reads; frames are what a run spends its time on.
        if (data.ConsumeIntegralInRange(0, 7) == 0) {
            driver.step(kFrameSeconds);
        }
    }
    splitter.feed(stream, deliver);
    driver.step(kFrameSeconds * 2);
    Director::getInstance()->setDrawing(true);
    driver.step(kFrameSeconds);
    Director::getInstance()->setDrawing(false);
    return 0;
}
