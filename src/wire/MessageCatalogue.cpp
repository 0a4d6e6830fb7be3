/*
 * Finds message entries by wire id in a table built at compile time from one macro list.
 * messageLogName rests on findMessage, whose binary search needs the rising order asserted below.
 */
#include "wire/MessageCatalogue.h"

#include <algorithm>
#include <array>

namespace mirvo {
namespace {

constexpr auto kCatalogue = std::to_array<MessageEntry>({
#define MIRVO_MESSAGE_ENTRY(name, id, direction, logName)                                                              \
    {MessageId::name, #name, Direction::direction, LogName::logName},
    MIRVO_MESSAGE_IDS(MIRVO_MESSAGE_ENTRY)
#undef MIRVO_MESSAGE_ENTRY
});

// Adding or removing a message means changing this count too.
static_assert(kCatalogue.size() == 110);
static_assert(std::ranges::is_sorted(kCatalogue, {}, &MessageEntry::id), "the lookup relies on rising ids");
// Comparing neighbours is enough, because equal ids lie side by side in a sorted table.
static_assert(std::ranges::adjacent_find(kCatalogue, {}, &MessageEntry::id) == kCatalogue.end(), "an id twice");

} // namespace

std::span<const MessageEntry> messageCatalogue() {
    return kCatalogue;
}

const MessageEntry* findMessage(std::uint32_t id) {
    const auto* found =
        std::ranges::lower_bound(kCatalogue, id, {}, [](const MessageEntry& entry) { return toWire(entry.id); });
    // The search stops at the first id not below the wanted one, so an unknown id lands on a
    // neighbour or the end.
    return found != kCatalogue.end() && toWire(found->id) == id ? found : nullptr;
}

std::string_view messageLogName(std::uint32_t id) {
    const MessageEntry* entry = findMessage(id);
    return entry ? entry->typeName : std::string_view("unknown message");
}

} // namespace mirvo
