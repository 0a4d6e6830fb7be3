// The rules that every kind of duel shares: its questions, its stamina point, the most a question can score,
// the outcome and what it gives, and the wisdom of each topic that the player's card and lists show.

#include "server/Duels.h"

#include "server/Features.h"
#include "server/GameData.h"
#include "server/Rewards.h"
#include "server/Server.h"
#include "server/Social.h"
#include "server/Stamina.h"

#include <algorithm>
#include <unordered_map>

namespace mirvo::server {
namespace {

/// Growth stages run from 1 to 11; each above the first adds a hundredth to the scores and, from the fifth,
/// every three stages a point of wisdom.
constexpr std::uint32_t kFirstStage = 1;
constexpr std::uint32_t kLastStage = 11;
/// The best answer of a question: all fifteen seconds left, on questions 1 to 6 and on the last; and the answer
/// with no second left.
constexpr std::uint32_t kBestScore = 300;
constexpr std::uint32_t kBestLastScore = 600;
constexpr std::uint32_t kLatestScore = 150;
constexpr std::uint32_t kLatestLastScore = 300;

/// A win finds a chest one time in this many; the chest holds gold most often, else a mentor card or diamonds.
constexpr std::uint32_t kChestChance = 2;
constexpr std::uint32_t kChestDraws = 10;
constexpr std::uint32_t kGoldChests = 6;
constexpr std::uint32_t kCardChests = 2;
constexpr std::uint32_t kChestGold = 100;
constexpr std::uint32_t kChestDiamonds = 2;
constexpr std::uint32_t kChestCards = 1;
/// How the chest names its contents: gold, diamonds, a mentor card.
constexpr std::uint32_t kChestOfGold = 1;
constexpr std::uint32_t kChestOfDiamonds = 2;
constexpr std::uint32_t kChestOfCard = 4;
constexpr std::uint32_t kChestFound = 1;
/// The topic of the guided first duel.
constexpr std::uint32_t kGuidedDuelTopic = 20;
/// The ids of a topic's questions start at the topic's number times this.
constexpr std::int64_t kTopicIds = 10'000'000;

std::uint32_t stageOf(Server& server, std::uint32_t accid) {
    return static_cast<std::uint32_t>(
        server.database.integer("SELECT icon_id FROM players WHERE accid = ?", accid).value_or(kFirstStage));
}

bool hasBonus(std::uint32_t stage) {
    return stage > kFirstStage && stage <= kLastStage;
}

/// The extra wisdom of a growth stage.
std::uint32_t wisdomBonus(std::uint32_t stage) {
    return hasBonus(stage) ? (stage - 2) / 3 : 0;
}

msg::ChestInfo drawChest(Server& server, std::uint32_t accid) {
    msg::ChestInfo chest;
    chest.set_result(0);
    if (server.chance.below(kChestChance) != 0) {
        return chest;
    }
    const std::uint32_t draw = server.chance.below(kChestDraws);
    Reward reward;
    if (draw < kGoldChests) {
        chest.set_type(kChestOfGold);
        reward = {msg::GOLD, 0, kChestGold};
    } else if (draw < kGoldChests + kCardChests) {
        const std::uint32_t card = kMentorItems[server.chance.below(std::size(kMentorItems))];
        chest.set_type(kChestOfCard);
        chest.set_item_id(card);
        reward = {card == kSelka || card == kBelko ? msg::TEACHER_SKILL_ATTACK : msg::TEACHER_SKILL_PLUS, card,
                  kChestCards};
    } else {
        chest.set_type(kChestOfDiamonds);
        reward = {msg::DIAMOND, 0, kChestDiamonds};
    }
    chest.set_result(kChestFound);
    chest.set_num(reward.amount);
    const auto changed = grant(server, accid, reward);
    if (const auto connection = server.presence.find(accid)) {
        pushTotals(server, *connection, changed);
    }
    return chest;
}

} // namespace

std::uint32_t DuelSide::total() const {
    std::uint32_t sum = 0;
    for (const std::uint32_t score : scoresByQuestion()) {
        sum += score;
    }
    return sum;
}

std::vector<std::uint32_t> DuelSide::scoresByQuestion() const {
    std::vector<std::uint32_t> byQuestion = scores;
    byQuestion.resize(kDuelQuestions, 0);
    for (const auto& [question, score] : lateScores) {
        if (question >= 1 && question <= kDuelQuestions) {
            byQuestion[static_cast<std::size_t>(question - 1)] += score;
        }
    }
    return byQuestion;
}

void DuelArena::stopWaiting(std::uint32_t accid) {
    for (auto& [topic, queue] : waiting) {
        queue.erase(std::remove(queue.begin(), queue.end(), accid), queue.end());
    }
}

DuelArena& arena(Server& server) {
    return *server.duels;
}

std::vector<std::uint64_t> drawDuelQuestions(Server& server, std::uint32_t topic,
                                             const std::vector<std::uint32_t>& accids) {
    const auto bank = server.data.duelBanks.find(topic);
    if (bank == server.data.duelBanks.end() || bank->second.size() < kDuelQuestions) {
        return {};
    }
    // How often the players have met each question of the topic; its ids run from topic * 10^7.
    const std::int64_t first = static_cast<std::int64_t>(topic) * kTopicIds;
    std::unordered_map<std::uint64_t, std::int64_t> met;
    for (const std::uint32_t accid : accids) {
        auto rows = server.database.query("SELECT question, times FROM questions_met "
                                          "WHERE accid = ? AND question >= ? AND question < ?",
                                          accid, first, first + kTopicIds);
        while (rows.next()) {
            met[static_cast<std::uint64_t>(rows.integer(0))] += rows.integer(1);
        }
    }
    std::vector<std::uint64_t> pool = bank->second;
    const auto timesMet = [&met](std::uint64_t id) {
        const auto found = met.find(id);
        return found == met.end() ? 0 : found->second;
    };
    std::stable_sort(pool.begin(), pool.end(),
                     [&](std::uint64_t a, std::uint64_t b) { return timesMet(a) < timesMet(b); });
    // The first seven places of a shuffle of the least met: each place is drawn among the questions met as
    // seldom as the one that stands there.
    for (std::size_t i = 0; i < kDuelQuestions; ++i) {
        std::size_t tied = i + 1;
        while (tied < pool.size() && timesMet(pool[tied]) == timesMet(pool[i])) {
            ++tied;
        }
        const std::size_t pick = i + server.chance.below(static_cast<std::uint32_t>(tied - i));
        std::swap(pool[i], pool[pick]);
    }
    pool.resize(kDuelQuestions);
    return pool;
}

void noteQuestionsMet(Server& server, std::uint32_t accid, const std::vector<std::uint64_t>& questions) {
    for (const std::uint64_t question : questions) {
        server.database.run("INSERT INTO questions_met (accid, question, times) VALUES (?, ?, 1) "
                            "ON CONFLICT (accid, question) DO UPDATE SET times = times + 1",
                            accid, static_cast<std::int64_t>(question));
    }
}

bool hasDuelStamina(Server& server, std::uint32_t accid) {
    restoreStamina(server, accid);
    return server.database.integer("SELECT brain FROM players WHERE accid = ?", accid).value_or(0) >= 1;
}

void chargeDuelStamina(Server& server, std::uint32_t accid) {
    restoreStamina(server, accid);
    if (server.database.run("UPDATE players SET brain = brain - 1 WHERE accid = ? AND brain > 0", accid) == 0) {
        return;
    }
    if (const auto connection = server.presence.find(accid)) {
        pushTotals(server, *connection, {Currency::Stamina});
        watchStamina(server, connection);
    }
}

namespace {

/// A base score as the player's growth stage raises it. The client multiplies in single precision and cuts
/// toward zero; so does the limit.
std::uint32_t withStage(Server& server, std::uint32_t accid, std::uint32_t base) {
    const std::uint32_t stage = stageOf(server, accid);
    const float rate = 1.0f + (hasBonus(stage) ? 0.01f * static_cast<float>(stage - 1) : 0.0f);
    return static_cast<std::uint32_t>(static_cast<float>(base) * rate);
}

} // namespace

std::uint32_t maxDuelScore(Server& server, std::uint32_t accid, int question) {
    return withStage(server, accid, question == kDuelQuestions ? kBestLastScore : kBestScore);
}

std::uint32_t allowedScore(Server& server, std::uint32_t accid, int question, std::uint32_t score) {
    return score <= maxDuelScore(server, accid, question) ? score : 0;
}

std::uint32_t allowedLateScore(Server& server, std::uint32_t accid, int question, std::uint32_t score) {
    const std::uint32_t latest = question == kDuelQuestions ? kLatestLastScore : kLatestScore;
    return score <= withStage(server, accid, latest) ? score : 0;
}

msg::GameResultState outcomeOf(std::uint32_t own, std::uint32_t other) {
    return own > other ? msg::WINNER : own < other ? msg::LOSER : msg::BISECT;
}

void recordDuel(Server& server, std::uint32_t accid, msg::GameResultState outcome) {
    recordGame(server, accid, GameKind::Duel,
               outcome == msg::WINNER  ? DuelEnd::Won
               : outcome == msg::LOSER ? DuelEnd::Lost
                                       : DuelEnd::Drawn);
}

void addWisdom(Server& server, std::uint32_t accid, std::uint32_t topic, std::uint32_t total, std::uint32_t ofTopic) {
    server.database.run("UPDATE players SET wisdom = MIN(4294967295, wisdom + ?) WHERE accid = ?", total, accid);
    server.database.run("INSERT INTO topic_wisdom (accid, topic, wisdom) VALUES (?, ?, ?) ON CONFLICT (accid, topic) "
                        "DO UPDATE SET wisdom = MIN(4294967295, wisdom + excluded.wisdom)",
                        accid, topic, ofTopic);
    wisdomChanged(server, accid);
}

msg::ChestInfo creditDuel(Server& server, std::uint32_t accid, std::uint32_t topic, msg::GameResultState outcome,
                          bool toldByPush) {
    const std::uint32_t wisdom = duelWisdom(outcome);
    addWisdom(server, accid, topic, wisdom + wisdomBonus(stageOf(server, accid)), wisdom);
    recordDuel(server, accid, outcome);
    if (outcome != msg::WINNER || !toldByPush) {
        msg::ChestInfo none;
        none.set_result(0);
        return none;
    }
    return drawChest(server, accid);
}

void creditGuidedDuel(Server& server, std::uint32_t accid) {
    const std::uint32_t wisdom = duelWisdom(msg::LOSER);
    addWisdom(server, accid, kGuidedDuelTopic, wisdom + wisdomBonus(stageOf(server, accid)), wisdom);
}

void listTopicWisdom(Server& server, std::uint32_t accid,
                     google::protobuf::RepeatedPtrField<msg::PlayerQuestionInfo>& list) {
    auto row = server.database.query("SELECT topic, wisdom FROM topic_wisdom WHERE accid = ? ORDER BY topic", accid);
    while (row.next()) {
        msg::PlayerQuestionInfo& entry = *list.Add();
        entry.set_q_type(static_cast<std::uint32_t>(row.integer(0)));
        entry.set_q_wisdom(static_cast<std::uint32_t>(row.integer(1)));
    }
}

void installDuels(Server& server) {
    server.duels = std::make_shared<DuelArena>();
    server.database.execute(R"(
        CREATE TABLE IF NOT EXISTS topic_wisdom (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            topic INTEGER NOT NULL,
            wisdom INTEGER NOT NULL,
            PRIMARY KEY (accid, topic));
        CREATE TABLE IF NOT EXISTS questions_met (
            accid INTEGER NOT NULL REFERENCES accounts (accid),
            question INTEGER NOT NULL,
            times INTEGER NOT NULL,
            PRIMARY KEY (accid, question)) WITHOUT ROWID;
    )");
    server.snapshotParts.push_back([&server](std::uint32_t accid, msg::PlayerInfo& info) {
        listTopicWisdom(server, accid, *info.mutable_b_info()->mutable_wisdom_info());
    });
}

} // namespace mirvo::server
