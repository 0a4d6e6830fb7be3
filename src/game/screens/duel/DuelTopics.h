#pragma once

#include <string>
#include <vector>

namespace mirvo {

/// One duel topic: a question category with its title and a line about it.
struct DuelTopic {
    int type = 0;
    std::string name;
    std::string info;
};

/// The duel topics of "Game/topicname.plist", whose entries "1" to "n" are the rows of the topic list in order.
/// The list ends at the first missing key; an entry without a field has it empty or 0.
std::vector<DuelTopic> readDuelTopics();

/// The topic of the category, or the first topic when none has it; an empty topic when there are none.
DuelTopic topicOfType(const std::vector<DuelTopic>& topics, int type);

} // namespace mirvo
