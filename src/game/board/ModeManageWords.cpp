// The distractor pool, the lookups of the game's bank and the dealing of each answer's sixteen candidates.

#include "engine/Random.h"
#include "game/board/BoardText.h"
#include "game/board/BoardTypes.h"
#include "game/board/ModeManage.h"
#include "game/model/DataManagement.h"

#include <algorithm>

namespace mirvo {
namespace {

/// Candidates for a deal that finds no character in the pool, when the game's bank could not be read: common
/// characters, all different, so that the panel is never short of a button's character.
constexpr const char* kFixedCandidates[kCandidateCount] = {"天", "地", "人", "山", "水", "日", "月", "风",
                                                           "云", "花", "草", "木", "火", "石", "田", "土"};

} // namespace

template <class T>
void ModeManage::shuffle(std::vector<T>& list) {
    // From the game's one random source, so that a seed replays the deals.
    for (std::size_t i = list.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(random().below(static_cast<int>(i)));
        std::swap(list[i - 1], list[j]);
    }
}

// ---- Bank lookups ----

const XmlRow& ModeManage::JieXiMapFormXml(int questionId) {
    const auto found = m_QuestionXmlMap->find(std::to_string(questionId));
    if (found != m_QuestionXmlMap->end()) {
        m_JieXiMap = found->second;
    }
    return m_JieXiMap;
}

std::string ModeManage::GetQuestionFormXml(int questionId) {
    const XmlRow& row = JieXiMapFormXml(questionId);
    const auto found = row.find("question");
    return found == row.end() ? std::string() : found->second;
}

std::string ModeManage::columnWithoutSpaces(int questionId, const char* column) {
    const XmlRow& row = JieXiMapFormXml(questionId);
    const auto found = row.find(column);
    if (found == row.end()) {
        return {};
    }
    std::vector<std::string> characters;
    Jiezi(found->second, characters);
    std::string result;
    for (const std::string& character : characters) {
        if (character != " ") {
            result += character;
        }
    }
    return result;
}

std::string ModeManage::GetAnswerFormXml(int questionId) {
    return columnWithoutSpaces(questionId, "answer");
}

std::string ModeManage::GetGanRaoFormXml(int questionId) {
    return columnWithoutSpaces(questionId, "answer_1");
}

// ---- Pool ----

void ModeManage::PushbackWord(int questionId) {
    const DataManagement& store = *DataManagement::getInstance();
    std::string text;
    switch (store.GetGameMode()) {
    case GAME_PVP:
        // An ordinary duel deals the answers of other questions of its topic; the tutorial its own distractors.
        text = store.getIsNewbieGuide() ? GetGanRaoFormXml(questionId) : GetAnswerFormXml(questionId);
        break;
    case GAME_PVE:
    case GAME_FD:
        text = GetGanRaoFormXml(questionId);
        break;
    default:
        return;
    }
    Jiezi(text, m_WordVec);
    random_wordshuffle();
}

void ModeManage::random_wordshuffle() {
    shuffle(m_WordVec);
}

// ---- Dealing ----

void ModeManage::PushWord(int answerId) {
    switch (DataManagement::getInstance()->GetGameMode()) {
    case GAME_PVP:
    case GAME_PVE:
    case GAME_FD:
        PushAnswerToVecRand(answerId, GetAnswerFormXml(answerId));
        break;
    default:
        break;
    }
}

void ModeManage::PushAnswerToVecRand(int answerId, std::string answer) {
    const std::size_t panel = static_cast<std::size_t>(std::max(0, m_Hang) * std::max(0, m_Lie));
    m_RandwordVec.clear();
    // The answer is dealt whole, however long.
    Jiezi(std::move(answer), m_RandwordVec);

    std::vector<std::string> distractors;
    Jiezi(GetGanRaoFormXml(answerId), distractors);
    for (std::string& character : distractors) {
        if (m_RandwordVec.size() >= panel) {
            break;
        }
        m_RandwordVec.push_back(std::move(character));
    }

    // The rest comes from the pool, which goes round again when it is short; a game whose bank gave no pool gets
    // fixed characters rather than buttons without one.
    random_wordshuffle();
    for (std::size_t taken = 0; m_RandwordVec.size() < panel; ++taken) {
        m_RandwordVec.push_back(m_WordVec.empty() ? kFixedCandidates[taken % kCandidateCount]
                                                  : m_WordVec[taken % m_WordVec.size()]);
    }
    shuffle(m_RandwordVec);
    m_WordManageMap.try_emplace(answerId, m_RandwordVec);
}

std::vector<std::string> ModeManage::GetWordManageMap(int answerId) const {
    const auto found = m_WordManageMap.find(answerId);
    return found == m_WordManageMap.end() ? std::vector<std::string>() : found->second;
}

void ModeManage::RandChoseWordMenu() {
    shuffle(m_ChoseWordMenuVec);
}

} // namespace mirvo
