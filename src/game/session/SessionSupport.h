#pragma once

// What every handler of the session does alike: it reads the body, shows a failed result, writes the store and
// wakes the screens. Only the session's own files include this.

#include "engine/Log.h"
#include "game/model/DataManagement.h"
#include "wire/MessageCatalogue.h"

#include <algorithm>
#include <functional>
#include <string>

namespace mirvo::session {

/// Reads a body into the message. A body that merely lacks fields is taken with those it has; bytes that are
/// no message at all are logged and dropped, so that a damaged frame never reads as a success with every field 0.
template <class Message>
bool parse(Message& message, int length, const std::string& body) {
    const int size = std::clamp(length, 0, static_cast<int>(body.size()));
    if (message.ParsePartialFromArray(body.data(), size)) {
        return true;
    }
    constexpr std::uint32_t id = toWire(messageIdOf<Message>);
    log::warning("dropped a malformed {:x} {} of {} bytes", id, messageLogName(id), size);
    return false;
}

/// The log line of a reply: its id, its name and its result, never its content.
template <class Message>
void logResult(int result) {
    constexpr std::uint32_t id = toWire(messageIdOf<Message>);
    log::debug("{:x} {} result {}", id, messageLogName(id), result);
}

/// Shows the text of a server's result code over the running scene; a code without text shows nothing.
void showResult(int code);
/// A message box with the text over the running scene, at the drawing order given.
void showTip(const std::string& text, int zOrder = 0);
/// Posts a notification whose object is its own name.
void post(const char* name);
/// Posts a notification without an object.
void postBare(const char* name);
/// Runs the step after a delay on a node of the running scene, so that a change of scene drops it.
void runLater(float seconds, std::function<void()> step);

/// Logs a reply's result and shows it when it failed; true when it succeeded.
template <class Reply>
bool succeeded(const Reply& reply) {
    const auto result = static_cast<int>(reply.result());
    logResult<Reply>(result);
    if (result != 0) {
        showResult(result);
        return false;
    }
    return true;
}

/// The award kind of a chest or a gift from the server's reward type: gold, diamonds and stamina keep their
/// number, a mentor card (type 4) becomes 4 to 7 by its item, and the types after it move up by 3.
inline int awardKind(std::uint32_t type, std::uint32_t itemId) {
    constexpr int kItemType = 4;
    constexpr int kFirstMentorItem = 10003;
    if (static_cast<int>(type) < kItemType) {
        return static_cast<int>(type);
    }
    if (static_cast<int>(type) == kItemType) {
        return static_cast<int>(itemId) - kFirstMentorItem;
    }
    return static_cast<int>(type) + 3;
}

/// The chest of a duel or a level as the result screens show it.
void storeChest(const msg::ChestInfo& chest);

} // namespace mirvo::session
