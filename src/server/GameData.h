#pragma once

#include "server/EconomyData.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mirvo::server {

/// One day's reward of the sign-in cycle, as the game's reward table gives it.
struct SignInReward {
    /// 1 gold, 2 stamina, 3 diamonds, 4 exchange tickets, 5 to 8 a mentor card, 9 days of VIP; 0 for none.
    int kind = 0;
    std::uint32_t amount = 0;
};

/// A packaged robot player, who fills lists and stands in for an opponent.
struct RobotProfile {
    std::uint32_t accid = 0;
    std::string nickname;
    std::string location;
    std::uint32_t gender = 0;
    std::uint32_t title = 0;
    std::uint32_t wisdom = 0;
    std::uint32_t iconId = 1;
};

/// A crossword of the competition: its question ids in the order of its layout key, and each one's answer.
struct CompetitionPuzzle {
    std::vector<std::uint64_t> ids;
    std::map<std::uint64_t, std::string> answers;
};

/// The baked data files that the server reads as the game does, loaded once at start.
struct GameData {
    /// Words that no nickname may contain.
    std::vector<std::string> bannedWords;
    /// Days 1 to 28 of the sign-in cycle, at 0 to 27.
    std::array<SignInReward, 28> signInRewards{};
    bool hasSignInRewards = false;
    /// The shop's offers, the tasks and the goods of the exchange.
    EconomyData economy;
    /// The packaged robots, by account id.
    std::vector<RobotProfile> robots;
    /// The competition's puzzles, in the order of their layout keys.
    std::vector<CompetitionPuzzle> competitionPuzzles;
    /// The question ids of each duel topic's bank, by topic type.
    std::map<std::uint32_t, std::vector<std::uint64_t>> duelBanks;
    /// The number of levels of each growth-road school, from the first school on.
    std::vector<std::uint32_t> schoolLevels;

    /// Reads the files from the first directory that holds each.
    static GameData load(const std::vector<std::filesystem::path>& directories);
};

} // namespace mirvo::server
