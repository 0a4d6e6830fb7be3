/*
 * Builds the server's read-only tables from the game's data files: banned words, sign-in rewards,
 * the economy, robots, competition puzzles, duel banks and growth-road levels. GameData::load
 * takes them one after another, finding most files through find and handing the more involved ones
 * to a reader of their own. A file that is not found leads to a warning and an empty part, not to
 * a failed start. Some readers leave an order that others build on, such as the robots sorted by
 * id for findRobot.
 */
#include "server/GameData.h"

#include "tables/PropertyList.h"
#include "tables/Resources.h"
#include "tables/XmlTable.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace mirvo::server {
namespace {

constexpr char kBannedWordsFile[] = "minggan.xml";
constexpr char kSignInRewardsFile[] = "QDReward/QDreward.plist";
constexpr char kRobotsFile[] = "data/RobotConfig.xml";
constexpr char kCompetitionLayoutsFile[] = "gamedata/topicCategories99/Leveldata99.plist";
constexpr char kTopicsFile[] = "Game/topicname.plist";
/// A bank lists its questions under "id_" and the question id.
constexpr std::string_view kQuestionKeyPrefix = "id_";
constexpr char kLevelsFile[] = "gamedata/pvetimu.plist";
/// Schools of the growth road; the level table may hold more, which no button leads to.
constexpr int kSchools = 10;

// Gives the path in the first directory that holds the file, or an empty path when none does,
// which callers test with empty().
std::filesystem::path find(const std::vector<std::filesystem::path>& directories, std::string_view name) {
    for (const auto& directory : directories) {
        // The error code keeps a directory that cannot be examined from throwing; the search goes
        // on with the next one.
        std::error_code error;
        if (std::filesystem::is_regular_file(directory / name, error)) {
            return directory / name;
        }
    }
    return {};
}

// A missing column, text without a leading number and a number too large for stoul all give 0, so
// callers cannot tell these from a real 0. Trailing text is ignored: "12abc" gives 12.
std::uint32_t number(const XmlRow& row, const char* column) {
    const auto found = row.find(column);
    if (found == row.end()) {
        return 0;
    }
    try {
        return static_cast<std::uint32_t>(std::stoul(found->second));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string text(const XmlRow& row, const char* column) {
    const auto found = row.find(column);
    return found == row.end() ? std::string() : found->second;
}

std::vector<RobotProfile> readRobots(const std::filesystem::path& path) {
    XmlTable table;
    ReadRobotFile(path.string().c_str(), table);
    std::vector<RobotProfile> robots;
    for (const auto& [key, row] : table) {
        // The values are matched to RobotProfile's fields by position, so this list must change
        // together with the struct. The icon id is raised to at least 1, which also covers a row
        // without that column.
        RobotProfile robot{number(row, "accid"),
                           text(row, "nickname"),
                           text(row, "location"),
                           number(row, "gender"),
                           number(row, "title"),
                           number(row, "wisdom"),
                           std::max<std::uint32_t>(1, number(row, "icon_id"))};
        // An accid of 0 means the column was missing or unreadable, and a robot without an id
        // could not be looked up.
        if (robot.accid != 0) {
            robots.push_back(std::move(robot));
        }
    }
    // findRobot searches this list by bisection and depends on this order.
    std::sort(robots.begin(), robots.end(),
              [](const RobotProfile& a, const RobotProfile& b) { return a.accid < b.accid; });
    return robots;
}

/// A layout's key joins its question ids with '_'; its word list gives each id's answer. A puzzle whose key and
/// word list disagree could never be solved, so it is left out.
std::vector<CompetitionPuzzle> readPuzzles(const std::filesystem::path& path) {
    std::vector<CompetitionPuzzle> puzzles;
    for (const auto& [key, layout] : readPropertyListFile(path)) {
        CompetitionPuzzle puzzle;
        std::string_view rest = key;
        while (!rest.empty()) {
            // For the key "12_345" the first pass takes "12" and drops three characters, leaving
            // "345". The second finds no underscore, takes all that is left and ends the loop.
            const std::size_t end = rest.find('_');
            const std::string part(rest.substr(0, end));
            // A part that is not a number becomes 0 instead of throwing, and the check on 0 below
            // then costs the puzzle its place.
            puzzle.ids.push_back(std::strtoull(part.c_str(), nullptr, 10));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        const Value& words = layout["WordDicData"];
        for (const std::uint64_t id : puzzle.ids) {
            if (const Value& answer = words[std::to_string(id)]; answer.isString() && id != 0) {
                puzzle.answers[id] = answer.asString();
            }
        }
        // Answers are keyed by id, so the sizes match only if every id has an answer and none
        // occurs twice. The key "5_7" with an answer for 5 alone has two ids and one answer, and
        // is left out.
        if (!puzzle.ids.empty() && puzzle.answers.size() == puzzle.ids.size()) {
            puzzles.push_back(std::move(puzzle));
        } else {
            spdlog::warn("the competition puzzle {} has no answer for each of its questions; it is not played", key);
        }
    }
    return puzzles;
}

// Takes both kinds of line ending and a last line without one: "ab\r\n\ncd" gives "ab" and "cd".
// The words are copied, so the result does not depend on the text passed in.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // An empty word would be found in every name.
        if (!line.empty()) {
            lines.emplace_back(line);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

/// The duel topics that the topic list names, each with the ids of its bank, as the game reads them.
std::map<std::uint32_t, std::vector<std::uint64_t>>
readDuelBanks(const std::vector<std::filesystem::path>& directories) {
    std::map<std::uint32_t, std::vector<std::uint64_t>> banks;
    const auto topicsPath = find(directories, kTopicsFile);
    if (topicsPath.empty()) {
        spdlog::warn("{} not found: no duel can be played", kTopicsFile);
        return banks;
    }
    for (const auto& [key, topic] : readPropertyListFile(topicsPath)) {
        const int type = topic["type"].asInt();
        // Bank directories are named by a positive type, so a topic without one has no bank to
        // read.
        if (type <= 0) {
            continue;
        }
        const auto bankPath = find(directories, "data/topicCategories" + std::to_string(type) + "/SmallGroups1.plist");
        // The entry is made before any question is read, so a topic whose bank yields no ids is
        // still present, with an empty list.
        std::vector<std::uint64_t>& ids = banks[static_cast<std::uint32_t>(type)];
        for (const auto& [name, question] : readPropertyListFile(bankPath)) {
            // Searching backwards from position 0 can only match at the start, so this skips the
            // keys that do not begin with the prefix.
            if (name.rfind(kQuestionKeyPrefix, 0) != 0) {
                continue;
            }
            try {
                // The key "id_1024" gives 1024. A key with no number after the prefix, or one too
                // large, throws and is skipped with a warning, while the rest of the bank is still
                // read.
                ids.push_back(std::stoull(name.substr(kQuestionKeyPrefix.size())));
            } catch (const std::exception&) {
                spdlog::warn("topic {}: question key {} names no id", type, name);
            }
        }
    }
    return banks;
}

} // namespace

GameData GameData::load(const std::vector<std::filesystem::path>& directories) {
    GameData data;
    if (const auto path = find(directories, kBannedWordsFile); !path.empty()) {
        // A file that was found but cannot be read counts as empty and gives no banned words.
        data.bannedWords = splitLines(readFileBytes(path).value_or(""));
    } else {
        spdlog::warn("{} not found: nicknames are not checked for banned words", kBannedWordsFile);
    }
    if (const auto path = find(directories, kSignInRewardsFile); !path.empty()) {
        const Value table(readPropertyListFile(path));
        for (int day = 1; day <= 28; ++day) {
            const Value& entry = table[std::to_string(day)];
            // Days count from 1 in the file and from 0 in the array, so day 28 lands at index 27.
            // A negative quantity is stored as 0.
            data.signInRewards[day - 1] = {entry["signintype"].asInt(),
                                           static_cast<std::uint32_t>(std::max(0, entry["signinnum"].asInt()))};
        }
        // Tells a missing file apart from a table whose rewards are all zero.
        data.hasSignInRewards = true;
    } else {
        spdlog::warn("{} not found: signing in gives no reward", kSignInRewardsFile);
    }
    data.economy = EconomyData::load(directories);
    if (const auto path = find(directories, kRobotsFile); !path.empty()) {
        data.robots = readRobots(path);
    } else {
        spdlog::warn("{} not found: no robot fills the lists", kRobotsFile);
    }
    if (const auto path = find(directories, kCompetitionLayoutsFile); !path.empty()) {
        data.competitionPuzzles = readPuzzles(path);
    } else {
        spdlog::warn("{} not found: competition sessions are not held", kCompetitionLayoutsFile);
    }
    // No path check is needed here, because readDuelBanks looks for the topic list itself and
    // warns when it is missing.
    data.duelBanks = readDuelBanks(directories);
    if (const auto path = find(directories, kLevelsFile); !path.empty()) {
        const Value table(readPropertyListFile(path));
        for (int school = 1; school <= kSchools; ++school) {
            const Value& levels = table[std::to_string(school)];
            // A school without a level map still gets a 0, so that school n stays at index n - 1.
            // When the whole file is missing the list stays empty instead of holding ten zeros, so
            // its size has to be checked before indexing.
            data.schoolLevels.push_back(levels.isMap() ? static_cast<std::uint32_t>(levels.asMap().size()) : 0);
        }
    } else {
        spdlog::warn("{} not found: no growth-road level can be passed", kLevelsFile);
    }
    return data;
}

} // namespace mirvo::server
