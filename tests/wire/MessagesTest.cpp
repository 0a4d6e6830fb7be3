/*
 * Tests the generated protobuf messages through reflection, so that no type needs code of its own.
 * The schema files are looked up in the generated pool, their message types gathered, and each
 * type filled, serialised, parsed and compared. Further tests pin what parsing does with an
 * unknown enum value and with missing required fields.
 */
#include "wire/Messages.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mirvo {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::Reflection;

// Names as registered in the generated pool. A schema left out here is neither counted nor sent
// through the round trip.
constexpr const char* kSchemas[] = {"Achievement.proto", "Activity.proto", "Base.proto",      "Friend.proto",
                                    "Gacha.proto",       "Game.proto",     "GameMatch.proto", "Item.proto",
                                    "Log.proto",         "Login.proto",    "Mail.proto",      "Mall.proto",
                                    "Mission.proto",     "Player.proto",   "Rank.proto",      "Task.proto"};

// Puts a type ahead of the types nested in it, at whatever depth, so that nested ones are tested
// on their own as well.
void collect(const Descriptor* type, std::vector<const Descriptor*>& out) {
    out.push_back(type);
    for (int i = 0; i < type->nested_type_count(); ++i) {
        collect(type->nested_type(i), out);
    }
}

std::vector<const Descriptor*> allMessageTypes() {
    std::vector<const Descriptor*> types;
    for (const char* name : kSchemas) {
        const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(name);
        // A file that is not found is passed over here; the test of the declarations is the one
        // that fails for it.
        for (int i = 0; file && i < file->message_type_count(); ++i) {
            collect(file->message_type(i), types);
        }
    }
    return types;
}

/// Sets every field to a value that differs from its default and needs the full width of its type.
void fill(Message& message, int depth) {
    const Reflection& reflection = *message.GetReflection();
    const Descriptor& type = *message.GetDescriptor();
    for (int i = 0; i < type.field_count(); ++i) {
        const FieldDescriptor* field = type.field(i);
        // Two entries in a repeated field show that both number and order survive; for most types
        // the copy index makes them differ.
        const int copies = field->is_repeated() ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const bool repeated = field->is_repeated();
            switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_UINT32:
                // 4000000000 is above 2147483647, so it would turn negative if it were handled as
                // a signed 32-bit number.
                repeated ? reflection.AddUInt32(&message, field, 4000000000u + copy)
                         : reflection.SetUInt32(&message, field, 4000000000u);
                break;
            case FieldDescriptor::CPPTYPE_INT32:
                repeated ? reflection.AddInt32(&message, field, -7 - copy) : reflection.SetInt32(&message, field, -7);
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                // The shift binds before the or: the upper half holds 140010003 and the lower half
                // the copy index, so a cut to 32 bits would be seen.
                repeated ? reflection.AddUInt64(&message, field, 140010003ull << 32 | copy)
                         : reflection.SetUInt64(&message, field, 140010003ull << 32);
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                repeated ? reflection.AddBool(&message, field, true) : reflection.SetBool(&message, field, true);
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                repeated ? reflection.AddString(&message, field, "答案" + std::to_string(copy))
                         : reflection.SetString(&message, field, "中外影视");
                break;
            case FieldDescriptor::CPPTYPE_ENUM: {
                const auto* values = field->enum_type();
                // The last declared value is used because a proto2 enum field defaults to the
                // first one unless its schema says otherwise.
                const auto* last = values->value(values->value_count() - 1);
                repeated ? reflection.AddEnum(&message, field, last) : reflection.SetEnum(&message, field, last);
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // Ends the recursion for types that contain themselves. Messages are filled at
                // depths 0 to 3, and message fields at depth 3 stay unset; if one of those were
                // required, the check for initialisation in the round trip would fail.
                if (depth < 3) {
                    fill(repeated ? *reflection.AddMessage(&message, field)
                                  : *reflection.MutableMessage(&message, field),
                         depth + 1);
                }
                break;
            default:
                // A field of another type, such as a double, fails the test instead of silently
                // staying unset.
                ADD_FAILURE() << field->full_name() << " has a type the schemas do not use";
            }
        }
    }
}

TEST(Messages, TheSchemasDeclareEveryMessageAndEnum) {
    int enums = 0;
    for (const char* name : kSchemas) {
        const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(name);
        // Has to be an ASSERT, since the next lines use the pointer.
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(file->package(), "vexo.proto.msg");
        enums += file->enum_type_count();
    }
    // Counts nested types too, whereas the enums are only those declared at the top of a file.
    EXPECT_EQ(allMessageTypes().size(), 209u);
    EXPECT_EQ(enums, 14);
}

TEST(Messages, EveryMessageRoundTripsWithEveryFieldSet) {
    for (const Descriptor* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        // The factory keeps the prototype; what New returns belongs to the caller, hence the
        // unique_ptr.
        const Message* prototype = MessageFactory::generated_factory()->GetPrototype(type);
        std::unique_ptr<Message> sent(prototype->New());
        fill(*sent, 0);
        ASSERT_TRUE(sent->IsInitialized()) << sent->InitializationErrorString();

        const std::string body = sent->SerializeAsString();
        std::unique_ptr<Message> received(prototype->New());
        ASSERT_TRUE(received->ParseFromArray(body.data(), static_cast<int>(body.size())));
        // Compares field by field through reflection, so one comparison serves each type.
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*sent, *received));
    }
}

TEST(Messages, AnEmptyMessageHasAnEmptyBody) {
    EXPECT_EQ(msg::Heartbeat().ByteSizeLong(), 0u);
    EXPECT_EQ(msg::GetFriendsDataReq().ByteSizeLong(), 0u);
}

TEST(Messages, AnEnumValueOutsideItsTypeIsKeptAsAnUnknownField) {
    // A mail whose type is 3, which is no mail type, followed by its title.
    const std::string body = std::string("\x10\x03", 2) + std::string("\x2A\x02hi", 4);
    // In the body, 10 is the tag of field 2 as a varint, and 2A that of field 5 with a length,
    // here 2.
    msg::MailInfo mail;
    ASSERT_TRUE(mail.ParseFromString(body));
    // The field counts as unset and reads as its default, yet parsing goes on to the title, and
    // serialising writes the unknown value out again.
    EXPECT_FALSE(mail.has_mail_type());
    EXPECT_EQ(mail.mail_type(), msg::SYSTEM);
    EXPECT_EQ(mail.title(), "hi");
    EXPECT_NE(mail.SerializeAsString().find(std::string("\x10\x03", 2)), std::string::npos);
}

TEST(Messages, AListEntryWithoutItsRequiredFieldsFailsTheParseButKeepsWhatWasRead) {
    msg::SyncRank ranks;
    msg::RankInfo* whole = ranks.add_r_list();
    whole->set_accid(20000001);
    whole->set_nickname("甲");
    whole->set_gender(1);
    whole->set_location("北京");
    msg::RankInfo* partial = ranks.add_r_list();
    partial->set_accid(20000002);
    // The partial form is needed because the second entry lacks required fields, which the
    // ordinary call checks for in debug builds.
    const std::string body = ranks.SerializePartialAsString();

    msg::SyncRank received;
    // Required fields are checked once the bytes have been read, so false here does not mean an
    // empty message: both entries are there, and the missing location reads as empty.
    EXPECT_FALSE(received.ParseFromString(body));
    ASSERT_EQ(received.r_list_size(), 2);
    EXPECT_EQ(received.r_list(1).accid(), 20000002u);
    EXPECT_EQ(received.r_list(1).location(), "");
}

} // namespace
} // namespace mirvo
