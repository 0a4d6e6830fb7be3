#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mirvo {

/// Copies the answers of a game (answer id to the text answered) into a message's two parallel lists, in
/// ascending id order: `question_list` takes each id widened to 64 bits with its sign, `answer_list` its text.
template <class Message>
void copyAnswerLists(const std::map<int, std::string>& answers, Message& message) {
    for (const auto& [answerId, text] : answers) {
        message.add_question_list(static_cast<std::uint64_t>(static_cast<std::int64_t>(answerId)));
        message.add_answer_list(text);
    }
}

} // namespace mirvo
