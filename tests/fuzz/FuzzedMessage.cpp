/*
 * Builds wire frames by letting the fuzzer's bytes choose a message id, the field values set
 * through protobuf reflection, and sometimes a kind of damage. Control runs from fuzzedFrame
 * through newMessage and fillMessage into fillMessageAt and fillField, which call each other to
 * descend into nested messages. Each draw uses up the shared FuzzedDataProvider, so the order of
 * draws decides what an input means. Once it runs dry, ranges give their minimum and booleans
 * false, so optional fields are skipped, repeated ones get no elements and filling ends.
 */
#include "FuzzedMessage.h"

#include "wire/Frame.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace mirvo::fuzz {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

/// Nested messages deeper than this stay empty: the schemas have no recursion, but a few are wide.
constexpr int kMaxDepth = 4;
constexpr std::size_t kMaxRepeated = 6;
constexpr std::size_t kMaxString = 40;

// With hints, one draw in four takes a hint and the rest split evenly between small numbers and
// the type's whole range: 1/4, 3/8 and 3/8. Without hints the first draw is not made at all, so
// the same bytes decode differently.
template <class Number>
Number number(FuzzedDataProvider& data, std::span<const std::uint64_t> hints) {
    if (!hints.empty() && data.ConsumeIntegralInRange(0, 3) == 0) {
        // The cast wraps a hint to the field's width: 0xffffffff becomes -1 in an int32 field but
        // stays 4294967295 in an int64 one.
        return static_cast<Number>(hints[data.ConsumeIntegralInRange<std::size_t>(0, hints.size() - 1)]);
    }
    // Small numbers are what the rules test against: types, indexes, counts.
    if (data.ConsumeBool()) {
        return static_cast<Number>(data.ConsumeIntegralInRange<int>(-2, 40));
    }
    return data.ConsumeIntegral<Number>();
}

void fillField(FuzzedDataProvider& data, Message& message, const FieldDescriptor& field,
               std::span<const std::uint64_t> hints, int depth);

void fillMessageAt(FuzzedDataProvider& data, Message& message, std::span<const std::uint64_t> hints, int depth) {
    const auto* descriptor = message.GetDescriptor();
    for (int index = 0; index < descriptor->field_count(); ++index) {
        const FieldDescriptor& field = *descriptor->field(index);
        // Required fields are always set, so that the message parses; the others only now and then.
        if (field.is_required() || data.ConsumeBool()) {
            fillField(data, message, field, hints, depth);
        }
    }
}

// Protobuf reflection treats a call that does not match the field's type or label as a fatal
// error, hence a case for each C++ type and the choice between Add and Set.
void fillField(FuzzedDataProvider& data, Message& message, const FieldDescriptor& field,
               std::span<const std::uint64_t> hints, int depth) {
    const Reflection& reflection = *message.GetReflection();
    const std::size_t count = field.is_repeated() ? data.ConsumeIntegralInRange<std::size_t>(0, kMaxRepeated) : 1;
    for (std::size_t element = 0; element < count; ++element) {
        const bool repeated = field.is_repeated();
        switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: {
            const auto value = number<std::int32_t>(data, hints);
            repeated ? reflection.AddInt32(&message, &field, value) : reflection.SetInt32(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_INT64: {
            const auto value = number<std::int64_t>(data, hints);
            repeated ? reflection.AddInt64(&message, &field, value) : reflection.SetInt64(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_UINT32: {
            const auto value = number<std::uint32_t>(data, hints);
            repeated ? reflection.AddUInt32(&message, &field, value) : reflection.SetUInt32(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_UINT64: {
            const auto value = number<std::uint64_t>(data, hints);
            repeated ? reflection.AddUInt64(&message, &field, value) : reflection.SetUInt64(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_DOUBLE: {
            // The provider draws between the type's lowest and highest finite values, so neither
            // NaN nor infinity comes up.
            const auto value = data.ConsumeFloatingPoint<double>();
            repeated ? reflection.AddDouble(&message, &field, value) : reflection.SetDouble(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_FLOAT: {
            const auto value = data.ConsumeFloatingPoint<float>();
            repeated ? reflection.AddFloat(&message, &field, value) : reflection.SetFloat(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_BOOL: {
            const bool value = data.ConsumeBool();
            repeated ? reflection.AddBool(&message, &field, value) : reflection.SetBool(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_ENUM: {
            const auto* type = field.enum_type();
            // Picks by position in the enum's declaration, not by number, so gaps in the numbering
            // do not matter. An enum has at least one value, which keeps the upper bound from
            // going negative.
            const auto* value = type->value(data.ConsumeIntegralInRange(0, type->value_count() - 1));
            repeated ? reflection.AddEnum(&message, &field, value) : reflection.SetEnum(&message, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_STRING: {
            std::string value = data.ConsumeRandomLengthString(kMaxString);
            repeated ? reflection.AddString(&message, &field, std::move(value))
                     : reflection.SetString(&message, &field, std::move(value));
            break;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            Message* nested =
                repeated ? reflection.AddMessage(&message, &field) : reflection.MutableMessage(&message, &field);
            // The top message is at depth 0, so nested ones at depths 1 to 4 are filled in full,
            // and those below get their required fields alone.
            if (depth < kMaxDepth) {
                fillMessageAt(data, *nested, hints, depth + 1);
            } else {
                // Deep down only what a parse needs.
                for (int index = 0; index < nested->GetDescriptor()->field_count(); ++index) {
                    if (nested->GetDescriptor()->field(index)->is_required()) {
                        fillField(data, *nested, *nested->GetDescriptor()->field(index), hints, depth);
                    }
                }
            }
            break;
        }
        }
    }
}

} // namespace

std::unique_ptr<Message> newMessage(MessageId id) {
    switch (id) {
#define MIRVO_FUZZ_NEW_MESSAGE(name, wireId, direction, logName)                                                       \
    case MessageId::name:                                                                                              \
        return std::make_unique<MessageType<MessageId::name>>();
        MIRVO_MESSAGE_IDS(MIRVO_FUZZ_NEW_MESSAGE)
#undef MIRVO_FUZZ_NEW_MESSAGE
    }
    return nullptr;
}

void fillMessage(FuzzedDataProvider& data, Message& message, std::span<const std::uint64_t> hints) {
    fillMessageAt(data, message, hints, 0);
}

// Directions are matched exactly: asking for ToClient alone leaves out the entries marked Both, so
// a caller that wants them must list both values.
std::vector<MessageId> idsSentBy(std::initializer_list<Direction> directions) {
    std::vector<MessageId> ids;
    for (const MessageEntry& entry : messageCatalogue()) {
        if (std::find(directions.begin(), directions.end(), entry.direction) != directions.end()) {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

// `ids` must not be empty and must hold only ids that newMessage knows, since its result is
// dereferenced at once.
std::string fuzzedFrame(FuzzedDataProvider& data, std::span<const MessageId> ids,
                        std::span<const std::uint64_t> hints) {
    // Damage is drawn from 0 to 15 and only 1, 2 and 3 name a kind, so 13 values in 16 leave the
    // frame whole.
    enum Damage { kNone, kRawBody, kCutShort, kUnknownId };
    // Most frames are whole, so that the handlers get the bulk of the work.
    const int damage = data.ConsumeIntegralInRange(0, 15);
    const MessageId id = ids[data.ConsumeIntegralInRange<std::size_t>(0, ids.size() - 1)];
    FrameHeader header{.sequence = data.ConsumeIntegral<std::uint32_t>(), .messageId = toWire(id)};
    std::string body;
    if (damage == kRawBody) {
        body = data.ConsumeRandomLengthString(kMaxString * 4);
    } else {
        const auto message = newMessage(id);
        fillMessage(data, *message, hints);
        // The partial form serializes without checking that required fields are set.
        body = message->SerializePartialAsString();
    }
    if (damage == kUnknownId) {
        header.messageId = data.ConsumeIntegral<std::uint32_t>();
    }
    // Taken from the finished body and before any cut, so a shortened frame can announce more
    // bytes than it carries.
    header.bodyLength = static_cast<std::uint32_t>(body.size());
    std::string frame;
    header.appendTo(frame);
    frame += body;
    if (damage == kCutShort) {
        // The cut may fall anywhere, from an empty frame to one that keeps its full length.
        frame.resize(data.ConsumeIntegralInRange<std::size_t>(0, frame.size()));
    }
    return frame;
}

} // namespace mirvo::fuzz
