/*
 * Joins the byte stream of a connection to the game's messages. Received bytes pass through the
 * splitter to handleFrame, which answers a heartbeat itself and gives other messages to the
 * dispatcher's handler. In the other direction sendMessage builds a frame and leaves it in the
 * connection's send queue. The session hears of connects, drops and heartbeats through the
 * listener, after the work done here. The three concrete managers differ in their kind and in the
 * ids that raise no wait overlay.
 */
#include "game/net/NetManager.h"

#include "engine/Log.h"
#include "engine/NotificationCentre.h"
#include "engine/Random.h"
#include "game/model/DataManagement.h"
#include "game/model/Presenter.h"
#include "game/net/BaseRequest.h"
#include "game/net/ConnectionListener.h"
#include "wire/MessageCatalogue.h"

namespace mirvo {
namespace {

const char* refusalText(FrameRefusal refusal) {
    return refusal == FrameRefusal::BodyTooLong ? "its body is too long for a frame" : "a required field is unset";
}

// Null when no session is connected, so each caller tests the result before it reports an event.
ConnectionListener* listener() {
    return Seam<ConnectionListener>::isConnected() ? &Seam<ConnectionListener>::get() : nullptr;
}

} // namespace

NetManager::NetManager(ConnectionKind kind, std::initializer_list<MessageId> quietIds)
    : m_kind(kind), m_name(fmt::format("NetManager{}", static_cast<int>(kind))) {
    for (MessageId id : quietIds) {
        m_quietIds.insert(toWire(id));
    }
}

void NetManager::sendMessage(const google::protobuf::MessageLite& message, std::uint32_t id) {
    // The log line names the message, never its content: bodies carry passwords, session ids and gift codes.
    const std::uint32_t sequence = m_sequence ? m_sequence->next(static_cast<std::uint32_t>(random().next())) : 0;
    const std::uint32_t accountId =
        static_cast<std::uint32_t>(DataManagement::getInstance()->getUserInfo()._OwnInformation._accid);
    // Instantiated for the common base class, so one builder serves all message types; size and
    // content come through the base's interface.
    const EncodedFrame frame =
        BaseRequest<google::protobuf::MessageLite>().getMessage(sequence, id, message, accountId);
    // A refused frame returns before the overlay is shown, or the player would wait for an answer
    // to something that was not sent.
    if (!frame) {
        log::error("{} refuses to send {:x} {}: {}", m_name, id, messageLogName(id), refusalText(frame.refusal));
        return;
    }
    if (!isQuiet(id) && Seam<Presenter>::isConnected()) {
        Seam<Presenter>::get().showWaitOverlay();
    }
    log::debug("{} sends {:x} {}", m_name, id, messageLogName(id));
    NetBuffer buffer;
    buffer.writeData(frame.bytes);
    // The queue takes its own copy of the bytes, so the local buffer may end with this call.
    send(buffer);
}

void NetManager::onMessageReceived(NetBuffer& buffer) {
    // One read can hold several frames or only part of one. Handlers run inside feed, before the
    // result is known.
    const auto result =
        m_splitter.feed(buffer.data(), [this](const FrameSplitter::Frame& frame) { handleFrame(frame); });
    if (result == FrameSplitter::Result::Oversized) {
        // The header is logged before disconnect, because onDisconnected resets the splitter it
        // belongs to. The connection cannot go on: if the oversized body is not taken in, the
        // start of the next frame is unknown.
        const FrameHeader& header = m_splitter.oversizedHeader();
        log::error("{} received a header of {:x} {} announcing {} bytes; closing the connection", m_name,
                   header.messageId, messageLogName(header.messageId), header.bodyLength);
        disconnect();
    }
}

void NetManager::handleFrame(const FrameSplitter::Frame& frame) {
    const std::uint32_t id = frame.header.messageId;
    log::debug("{} receives {:x} {} of {} bytes", m_name, id, messageLogName(id), frame.body.size());
    // Taken out before the dispatcher, so heartbeats are answered even when none is set, and they
    // post no ReceiveNetData that would end a wait overlay meant for another answer.
    if (id == toWire(MessageId::Heartbeat)) {
        answerHeartbeat(frame.body);
        return;
    }
    // Has to come before getReceiveHandler, which posts ReceiveNetData: a message that is dropped
    // here must not end the wait overlay.
    if (m_dispatcher && !m_dispatcher->accepts(id, m_kind)) {
        log::warning("{} may not bring {:x} {}; it is dropped", m_name, id, messageLogName(id));
        return;
    }
    // From here on the overlay's notification has been posted, even if the id turns out to have no
    // handler.
    const MessageDispatcher::Handler handler = m_dispatcher ? m_dispatcher->getReceiveHandler(id) : nullptr;
    if (!handler) {
        // Only this frame is lost; the frames after it in the same read are still handled.
        log::warning("{} has no handler for {:x} {}", m_name, id, messageLogName(id));
        return;
    }
    handler(static_cast<int>(frame.body.size()), std::string(frame.body));
}

void NetManager::answerHeartbeat(std::string_view body) {
    msg::Heartbeat heartbeat;
    // Answered whatever the body holds; a time that is not there reads as 0.
    heartbeat.ParseFromArray(body.data(), static_cast<int>(body.size()));
    const std::uint32_t serverTime = heartbeat.server_time();
    // The battle server's time has a field of its own. The login and platform connections share
    // the other, where the latest heartbeat wins.
    DataManagement& store = *DataManagement::getInstance();
    (m_kind == ConnectionKind::Battle ? store._gameServerTime : store._serverTime) = static_cast<int>(serverTime);
    // The answer is an empty heartbeat. Its id is quiet on all three connections, so no overlay
    // appears, and it is queued before the session is told.
    sendUnknownID(msg::Heartbeat(), toWire(MessageId::Heartbeat));
    if (ConnectionListener* session = listener()) {
        session->heartbeat(m_kind, serverTime);
    }
}

// The state is already Connected when this runs, so the session may send from inside connectionUp.
void NetManager::onConnected() {
    log::info("{} connected to {}:{}", m_name, getInetAddress().getIp(), getInetAddress().getPort());
    m_splitter.reset();
    if (m_kind == ConnectionKind::Login) {
        NotificationCentre::getInstance()->post(kReceiveNetData);
    }
    if (ConnectionListener* session = listener()) {
        session->connectionUp(m_kind);
    }
}

void NetManager::onConnectTimeout() {
    log::warning("{} timed out connecting to {}:{}", m_name, getInetAddress().getIp(), getInetAddress().getPort());
}

void NetManager::onDisconnected() {
    log::info("{} disconnected", m_name);
    // A frame cut off by the end of this connection must not swallow the first bytes of the next.
    m_splitter.reset();
    if (ConnectionListener* session = listener()) {
        session->connectionDropped(m_kind);
    }
}

void NetManager::onExceptionCaught(NetSocketStatus status) {
    log::warning("{} could not connect to {}:{} (status {})", m_name, getInetAddress().getIp(),
                 getInetAddress().getPort(), static_cast<int>(status));
}

NetManager0::NetManager0() : NetManager(ConnectionKind::Login, {MessageId::HeartbeatAction, MessageId::Heartbeat}) {}

NetManager1::NetManager1()
    : NetManager(ConnectionKind::Platform,
                 {MessageId::HeartbeatAction, MessageId::Heartbeat, MessageId::PlayerPvpAnswer,
                  MessageId::PlayerUseItem, MessageId::StatisticTaskInfoReq}) {}

void NetManager1::TaskDely() {
    // This id is not among the quiet ones above, so the request raises the wait overlay when a
    // presenter is connected.
    sendUnknownID(msg::TaskInfoReq(), toWire(MessageId::TaskInfoReq));
}

NetManager2::NetManager2()
    : NetManager(ConnectionKind::Battle, {MessageId::HeartbeatAction, MessageId::Heartbeat, MessageId::PlayerPvpAnswer,
                                          MessageId::PlayerUseItem}) {}

NetManager& connectionOf(ConnectionKind kind) {
    switch (kind) {
    case ConnectionKind::Login:
        return *NetManager0::getInstance();
    case ConnectionKind::Platform:
        return *NetManager1::getInstance();
    // Battle is served here, together with any value the cases above do not name.
    default:
        return *NetManager2::getInstance();
    }
}

} // namespace mirvo
