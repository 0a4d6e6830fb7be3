#pragma once

// Turns a fuzzer's bytes into well-formed messages of the catalogue, so that the bytes reach the handlers
// rather than stop at the parser.

#include "wire/MessageCatalogue.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

namespace mirvo::fuzz {

/// A fresh message of the type that the id carries; null for an id that carries none.
std::unique_ptr<google::protobuf::Message> newMessage(MessageId id);

/// Sets every field of `message` from the fuzzer's bytes: required and optional fields, a few elements of
/// repeated ones, and nested messages a few levels deep. Numbers are drawn now and then from `hints`, the
/// values that the system under test knows (account ids, mail ids), so that requests name real things.
void fillMessage(FuzzedDataProvider& data, google::protobuf::Message& message, std::span<const std::uint64_t> hints);

/// The catalogue's ids that travel in the given directions, in rising order.
std::vector<MessageId> idsSentBy(std::initializer_list<Direction> directions);

/// One frame of a message drawn from `ids` and filled from the bytes; now and then the body is raw bytes
/// instead, or the header is cut off, so that the splitter and the parsers see damage too.
std::string fuzzedFrame(FuzzedDataProvider& data, std::span<const MessageId> ids, std::span<const std::uint64_t> hints);

} // namespace mirvo::fuzz
