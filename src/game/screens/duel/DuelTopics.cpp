/*
 * Turns the topic file into a list, read anew on each call, and looks topics up in such a list by
 * category.
 */
#include "game/screens/duel/DuelTopics.h"

#include "engine/FileUtils.h"

namespace mirvo {
namespace {

constexpr char kTopicFile[] = "Game/topicname.plist";

} // namespace

std::vector<DuelTopic> readDuelTopics() {
    const ValueMap file = FileUtils::getInstance()->readDictionary(kTopicFile);
    std::vector<DuelTopic> topics;
    for (std::size_t row = 1;; ++row) {
        const auto entry = file.find(std::to_string(row));
        // Keys "1", "2" and "4" give two topics; an entry that is not a dictionary ends the list
        // in the same way.
        if (entry == file.end() || !entry->second.isMap()) {
            break;
        }
        const Value& topic = entry->second;
        topics.push_back({topic["type"].asInt(), topic["name"].asString(), topic["info"].asString()});
    }
    return topics;
}

DuelTopic topicOfType(const std::vector<DuelTopic>& topics, int type) {
    for (const DuelTopic& topic : topics) {
        // Of two topics with the same category the earlier row wins.
        if (topic.type == type) {
            return topic;
        }
    }
    return topics.empty() ? DuelTopic{} : topics.front();
}

} // namespace mirvo
