/*
 * Holds the message catalogue against the generated protobuf types: ids are unique, names exist in
 * the schemas, and the mappings from id to type and back agree. Fixed totals and sample names
 * catch an entry that changes its direction or its logging.
 */
#include "wire/MessageCatalogue.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mirvo {
namespace {

TEST(MessageCatalogue, EveryIdIsUniqueAndNamesAMessageTypeOfTheSchemas) {
    std::set<std::uint32_t> ids;
    for (const MessageEntry& entry : messageCatalogue()) {
        EXPECT_TRUE(ids.insert(toWire(entry.id)).second) << entry.typeName;
        const std::string fullName = "vexo.proto.msg." + std::string(entry.typeName);
        EXPECT_NE(google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(fullName), nullptr)
            << fullName;
        // Compares addresses, so the search must return the catalogue's own entry and not an equal
        // copy.
        EXPECT_EQ(findMessage(toWire(entry.id)), &entry);
    }
    // The total is fixed, so a message added to the catalogue must be counted here too.
    EXPECT_EQ(ids.size(), 110u);
}

// MIRVO_MESSAGE_IDS applies the macro to each of its entries, so a wrong pairing fails under that
// message's own name; the type mappings are chosen at compile time.
TEST(MessageCatalogue, TheTypeOfEachIdAndTheIdOfEachTypeAgree) {
#define MIRVO_EXPECT_PAIRED(type, id, direction, logName)                                                              \
    EXPECT_EQ(MessageType<MessageId::type>::descriptor()->name(), #type);                                              \
    EXPECT_EQ(messageIdOf<msg::type>, MessageId::type);                                                                \
    EXPECT_EQ(toWire(MessageId::type), std::uint32_t(id));
    MIRVO_MESSAGE_IDS(MIRVO_EXPECT_PAIRED)
#undef MIRVO_EXPECT_PAIRED
}

TEST(MessageCatalogue, CountsWhoSendsWhat) {
    int sentByClient = 0;
    int listedOnly = 0;
    int logged = 0;
    for (const MessageEntry& entry : messageCatalogue()) {
        // Each comparison adds 0 or 1; a message that both sides send counts as the client's too.
        sentByClient += entry.direction == Direction::ToServer || entry.direction == Direction::Both;
        listedOnly += entry.direction == Direction::Listed;
        logged += entry.logName == LogName::Logged;
    }
    EXPECT_EQ(sentByClient, 46);
    EXPECT_EQ(listedOnly, 4);
    EXPECT_EQ(logged, 96);
}

TEST(MessageCatalogue, LogNames) {
    EXPECT_EQ(messageLogName(0x0205), "LoginRequest");
    EXPECT_EQ(messageLogName(0x0806), "StatisticTaskInfoReq");
    EXPECT_EQ(messageLogName(0x0910), "GetFriendsDataResp");
    // Once logged without a name, now named as every other.
    EXPECT_EQ(messageLogName(0x0403), "NotifyEnterGame");
    EXPECT_EQ(messageLogName(0x0D04), "AddShareNumResp");
    EXPECT_EQ(messageLogName(0x0D05), "GetPrivilegeCodeAwardReq");
    // Not catalogued at all.
    EXPECT_EQ(messageLogName(0), "unknown message");
    EXPECT_EQ(messageLogName(0x090A), "unknown message");
    // The search gives null for an unknown id, where the log name falls back to a fixed text.
    EXPECT_EQ(findMessage(0x0D07), nullptr);
}

} // namespace
} // namespace mirvo
