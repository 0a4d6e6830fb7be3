/*
 * Keeps the protocol's message ids in one macro list and expands it into compile-time types, so
 * that an id, its enumerator and its body type are written down once. The first expansion makes
 * the enumerators; the second makes trait specialisations that lead from an id to its protobuf
 * class and back. Code that knows its message while compiling goes through MessageType,
 * messageIdOf and toWire; code that holds just a number from a frame header goes through
 * findMessage or messageLogName. The list macro stays defined after this header, so a source that
 * includes it can expand the rows with an X of its own.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "wire/Messages.h"

namespace mirvo {

/// Who sends a message: the client, a server, either, or nobody (an id that is reserved but never used).
enum class Direction : std::uint8_t { ToServer, ToClient, Both, Listed };

/// Whether the message's type name appears in log lines. Fourteen ids are logged without one.
enum class LogName : std::uint8_t { Logged, Unlogged };

// Every message id, once: X(type of the body, id, direction, log name). The high byte of an id names
// the feature area, the low byte the message within it. Each id carries exactly one message type.
#define MIRVO_MESSAGE_IDS(X)                                                                                           \
    X(Heartbeat, 0x0004, Both, Logged)                                                                                 \
    X(UpdateGold, 0x0101, ToClient, Logged)                                                                            \
    X(UpdateDiamond, 0x0102, ToClient, Logged)                                                                         \
    X(UpdateBrain, 0x0103, ToClient, Logged)                                                                           \
    X(UpdateTicket, 0x0104, ToClient, Logged)                                                                          \
    X(UpdateNicknameReq, 0x0105, ToServer, Logged)                                                                     \
    X(UpdateNicknameResp, 0x0106, ToClient, Logged)                                                                    \
    X(SystemNotice, 0x0110, ToClient, Logged)                                                                          \
    X(LoginRequest, 0x0205, ToServer, Logged)                                                                          \
    X(LoginResponse, 0x0206, ToClient, Logged)                                                                         \
    X(EnterServer, 0x0301, ToServer, Logged)                                                                           \
    X(EnterPlatResp, 0x0302, ToClient, Logged)                                                                         \
    X(HeartbeatAction, 0x0304, ToServer, Logged)                                                                       \
    X(LogoutResp, 0x0306, ToClient, Logged)                                                                            \
    X(EnterGameReq, 0x0307, Listed, Logged)                                                                            \
    X(EnterGameResp, 0x0308, ToClient, Logged)                                                                         \
    X(PlayerPvpAnswer, 0x0311, ToServer, Logged)                                                                       \
    X(SyncPlayerScore, 0x0312, ToClient, Logged)                                                                       \
    X(PlayerUseItem, 0x0313, Both, Logged)                                                                             \
    X(PlayerLeaveGame, 0x0314, ToClient, Logged)                                                                       \
    X(NotifyGameResult, 0x0315, ToClient, Logged)                                                                      \
    X(QuestionReq, 0x0316, ToServer, Logged)                                                                           \
    X(QuestionResp, 0x0317, ToClient, Logged)                                                                          \
    X(PlayerFDAnswer, 0x0318, ToServer, Logged)                                                                        \
    X(NotifyFDFinishedNum, 0x0319, ToClient, Logged)                                                                   \
    X(PlayerFDResult, 0x0320, ToClient, Logged)                                                                        \
    X(EnterSubmitReq, 0x0321, ToServer, Logged)                                                                        \
    X(EnterSubmitResp, 0x0322, ToClient, Logged)                                                                       \
    X(EnterCancelReq, 0x0323, ToServer, Logged)                                                                        \
    X(EnterCancelResp, 0x0324, ToClient, Logged)                                                                       \
    X(FDOpenTimeReq, 0x0325, ToServer, Logged)                                                                         \
    X(FDOpenTimeResp, 0x0326, ToClient, Logged)                                                                        \
    X(NotifyPlayerOffline, 0x0330, ToClient, Logged)                                                                   \
    X(NotifyGameSync, 0x0332, ToClient, Logged)                                                                        \
    X(PlayerUseItemResp, 0x0333, ToClient, Logged)                                                                     \
    X(GetLevelInfoReq, 0x0360, Listed, Logged)                                                                         \
    X(GetLevelInfoResp, 0x0361, ToClient, Logged)                                                                      \
    X(FinishLevelReq, 0x0362, ToServer, Logged)                                                                        \
    X(FinishLevelResp, 0x0363, ToClient, Logged)                                                                       \
    X(UpdateIconIDReq, 0x0364, ToServer, Logged)                                                                       \
    X(UpdateIconIDResp, 0x0365, ToClient, Logged)                                                                      \
    X(MatchRobotReq, 0x0380, ToServer, Unlogged)                                                                       \
    X(MatchRobotResp, 0x0381, ToClient, Unlogged)                                                                      \
    X(FinishRobotGameReq, 0x0382, ToServer, Unlogged)                                                                  \
    X(FinishRobotGameResp, 0x0383, ToClient, Unlogged)                                                                 \
    X(LeaveRobotGame, 0x0384, ToServer, Unlogged)                                                                      \
    X(StartMatchReq, 0x0401, ToServer, Logged)                                                                         \
    X(StartMatchResp, 0x0402, ToClient, Logged)                                                                        \
    X(NotifyEnterGame, 0x0403, ToClient, Unlogged)                                                                     \
    X(CancelMatchReq, 0x0404, ToServer, Logged)                                                                        \
    X(CancelMatchResp, 0x0405, ToClient, Logged)                                                                       \
    X(ChallengeReq, 0x0406, ToServer, Logged)                                                                          \
    X(ChallengeResp, 0x0407, ToClient, Logged)                                                                         \
    X(CancelChallengeReq, 0x0408, ToServer, Logged)                                                                    \
    X(CancelChallengeResp, 0x0409, ToClient, Logged)                                                                   \
    X(HandleChallengeReq, 0x0410, Listed, Logged)                                                                      \
    X(HandleChallengeResp, 0x0411, ToClient, Logged)                                                                   \
    X(DirectStartGameReq, 0x0412, ToServer, Logged)                                                                    \
    X(DirectStartGameResp, 0x0413, ToClient, Logged)                                                                   \
    X(NotifyCancelGame, 0x0414, Listed, Logged)                                                                        \
    X(SendPKResult, 0x0415, ToServer, Logged)                                                                          \
    X(GetRank, 0x0508, ToServer, Logged)                                                                               \
    X(SyncRank, 0x0509, ToClient, Logged)                                                                              \
    X(GetPlayerZoneReq, 0x0513, ToServer, Logged)                                                                      \
    X(GetPlayerZoneResp, 0x0514, ToClient, Logged)                                                                     \
    X(GameSuggestReq, 0x0602, ToServer, Logged)                                                                        \
    X(GameSuggestResp, 0x0603, ToClient, Logged)                                                                       \
    X(TaskSignNotify, 0x0801, ToClient, Logged)                                                                        \
    X(TaskInfoReq, 0x0802, ToServer, Logged)                                                                           \
    X(TaskInfoResp, 0x0803, ToClient, Logged)                                                                          \
    X(GetTaskAwardReq, 0x0804, ToServer, Logged)                                                                       \
    X(GetTaskAwardResp, 0x0805, ToClient, Logged)                                                                      \
    X(StatisticTaskInfoReq, 0x0806, ToServer, Logged)                                                                  \
    X(StatisticTaskInfoResp, 0x0807, ToClient, Logged)                                                                 \
    X(RecordGuideReq, 0x0808, ToServer, Unlogged)                                                                      \
    X(RecordGuideResp, 0x0809, ToClient, Unlogged)                                                                     \
    X(SearchFriendReq, 0x0901, ToServer, Logged)                                                                       \
    X(SearchFriendResp, 0x0902, ToClient, Logged)                                                                      \
    X(AddFriendReq, 0x0903, ToServer, Logged)                                                                          \
    X(AddFriendResp, 0x0904, ToClient, Logged)                                                                         \
    X(DelFriendReq, 0x0905, ToServer, Logged)                                                                          \
    X(DelFriendResp, 0x0906, ToClient, Logged)                                                                         \
    X(SendBrainReq, 0x0907, ToServer, Logged)                                                                          \
    X(SendBrainResp, 0x0908, ToClient, Logged)                                                                         \
    X(GetFriendsDataReq, 0x0909, ToServer, Logged)                                                                     \
    X(GetFriendsDataResp, 0x0910, ToClient, Logged)                                                                    \
    X(MailListReq, 0x0A01, ToServer, Logged)                                                                           \
    X(MailListResp, 0x0A02, ToClient, Logged)                                                                          \
    X(ReadMailReq, 0x0A03, ToServer, Logged)                                                                           \
    X(ReadMailResp, 0x0A04, ToClient, Logged)                                                                          \
    X(PushNewMail, 0x0A05, ToClient, Logged)                                                                           \
    X(UpdateMailCount, 0x0A06, ToClient, Logged)                                                                       \
    X(GetCommodityListReq, 0x0B01, ToServer, Logged)                                                                   \
    X(GetCommodityListResp, 0x0B02, ToClient, Logged)                                                                  \
    X(BuyCommodityReq, 0x0B03, ToServer, Logged)                                                                       \
    X(BuyCommodityResp, 0x0B04, ToClient, Logged)                                                                      \
    X(GachaReq, 0x0C01, ToServer, Logged)                                                                              \
    X(GachaResp, 0x0C02, ToClient, Logged)                                                                             \
    X(GachaRewardReq, 0x0C03, ToServer, Unlogged)                                                                      \
    X(GachaRewardResp, 0x0C04, ToClient, Unlogged)                                                                     \
    X(GetActivityAwardReq, 0x0D01, ToServer, Logged)                                                                   \
    X(GetActivityAwardResp, 0x0D02, ToClient, Logged)                                                                  \
    X(AddShareNumReq, 0x0D03, ToServer, Unlogged)                                                                      \
    X(AddShareNumResp, 0x0D04, ToClient, Unlogged)                                                                     \
    X(GetPrivilegeCodeAwardReq, 0x0D05, ToServer, Unlogged)                                                            \
    X(GetPrivilegeCodeAwardResp, 0x0D06, ToClient, Unlogged)                                                           \
    X(SetAchievementReq, 0x0E01, ToServer, Logged)                                                                     \
    X(SetAchievementResp, 0x0E02, ToClient, Logged)                                                                    \
    X(SetShowAchievementReq, 0x0E03, ToServer, Logged)                                                                 \
    X(SetShowAchievementResp, 0x0E04, ToClient, Logged)

/// The id in a frame's header that says which message its body holds.
enum class MessageId : std::uint32_t {
// Turns a row into an enumerator with an explicit value and ignores the last two arguments: the
// row of LoginRequest becomes LoginRequest = (0x0205), which is 517. A misspelt direction or log
// name therefore goes unnoticed by this expansion. The value comes from the row's number and not
// from its position, so moving a row leaves the wire format alone, while editing its number
// changes it. The comma left after the last row is allowed in an enum.
#define MIRVO_MESSAGE_ID_ENUM(name, id, direction, logName) name = (id),
    // The numbers have gaps, for example from 0x0319 to 0x0320 and from 0x0909 to 0x0910, so an id
    // cannot serve as an index into a table of rows. A name listed twice fails to compile here as
    // a repeated enumerator. A number listed twice would pass, because an enum may give one value
    // two names; it is the trait expansion further down that rejects it.
    MIRVO_MESSAGE_IDS(MIRVO_MESSAGE_ID_ENUM)
#undef MIRVO_MESSAGE_ID_ENUM
};

// Gives the number to write into a frame header or to compare with one that has arrived. Comparing
// this way round, the received number against toWire(id), needs no cast of a received number to
// MessageId, so a number outside the list simply matches nothing. Being constexpr, it can also
// stand in constant expressions such as case labels.
constexpr std::uint32_t toWire(MessageId id) {
    // The enum is declared over the same std::uint32_t, so the cast changes the type and not the
    // value: NotifyEnterGame gives 0x0403, which a log or an error text prints in decimal as 1027.
    // Byte order on the wire is not dealt with here.
    return static_cast<std::uint32_t>(id);
}

/// One row of the catalogue.
struct MessageEntry {
    // The id comes first here, whereas a row of the macro list begins with the type name. An X
    // that fills an entry by position has to swap the two.
    MessageId id;
    // A view owns no characters, so the text given to a row must outlive it, as a string literal
    // does. A literal made from the macro's first argument reads LoginRequest, without msg::,
    // because that prefix is added by the trait expansion and is not in the list.
    std::string_view typeName;
    // One of four values and not a set of flags, so a test for what a server may receive has to
    // accept both ToServer and Both. Heartbeat and PlayerUseItem are the rows marked Both. Listed
    // belongs to neither side: EnterGameReq, 0x0307, is such a row although its answer, 0x0308, is
    // marked ToClient.
    Direction direction;
    // Has to be read from the row and cannot be told from the id: NotifyEnterGame, 0x0403, is
    // Unlogged, while its neighbours 0x0402 and 0x0404 are Logged. messageLogName is declared to
    // give a name for both kinds, so code that wants to tell them apart must look at this field.
    LogName logName;
};

/// All ids, in rising order.
std::span<const MessageEntry> messageCatalogue();

/// The catalogue's row for a wire id, or null for an id it does not know.
const MessageEntry* findMessage(std::uint32_t id);

/// The name that log lines show for an id: its message type's name, also for the ids once logged without one, so
/// that every line names its message; "unknown message" for an id not catalogued.
std::string_view messageLogName(std::uint32_t id);

/// The message type that the body of a frame with this id holds: `MessageType<MessageId::LoginRequest>`.
template <MessageId Id>
struct MessageTypeOf;

// The id must be a constant known while compiling; a number read from a header needs a choice at
// run time instead, such as a switch over the ids. The general MessageTypeOf is declared and not
// defined, so a value without a row, such as static_cast<MessageId>(0x0309), stops the build
// instead of giving some other type. The word typename is needed because the nested type depends
// on the template argument.
template <MessageId Id>
using MessageType = typename MessageTypeOf<Id>::type;

/// The id of a message type that has one: `messageIdOf<msg::LoginRequest>`.
template <class Message>
struct MessageIdOf;

// The general MessageIdOf is likewise declared without a definition, so a class that has no row
// fails to compile here. The match is on the exact type: a const-qualified class finds no
// specialisation, so pass the plain one, which is what a function template deduces from a const
// Message& parameter. The word inline gives the variable one definition shared by the sources that
// include this header.
template <class Message>
inline constexpr MessageId messageIdOf = MessageIdOf<Message>::value;

// Writes both directions of the mapping from the same row, so that they cannot disagree. For
// LoginRequest, MessageTypeOf<MessageId::LoginRequest>::type becomes msg::LoginRequest, and
// MessageIdOf<msg::LoginRequest>::value becomes the enumerator. The row's first argument serves as
// enumerator and as class name at once, so it has to be spelt exactly as the class that msg::
// reaches. The number is not used directly; it arrives through the enumerator.
#define MIRVO_MESSAGE_ID_TRAITS(name, id, direction, logName)                                                          \
    template <>                                                                                                        \
    struct MessageTypeOf<MessageId::name> {                                                                            \
        using type = msg::name;                                                                                        \
    };                                                                                                                 \
    template <>                                                                                                        \
    struct MessageIdOf<msg::name> {                                                                                    \
        static constexpr MessageId value = MessageId::name;                                                            \
    };
// Two rows with the same number would specialise MessageTypeOf twice for one value, since template
// arguments are compared by value and not by enumerator name, and the build would fail; this is
// what keeps the ids unique. The expansion has to stand inside the namespace of the two templates
// and after the enum. Code that uses the traits belongs below it, because an explicit
// specialisation must be declared before its first use.
MIRVO_MESSAGE_IDS(MIRVO_MESSAGE_ID_TRAITS)
#undef MIRVO_MESSAGE_ID_TRAITS

} // namespace mirvo
