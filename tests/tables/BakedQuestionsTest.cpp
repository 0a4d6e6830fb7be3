// Reads the baked question banks, growth-road levels and competition puzzles through the readers of game and
// server, and holds every row, level and puzzle to the rules that the board, the deal and the tutorial rely on.

#include "tables/PropertyList.h"
#include "tables/Resources.h"
#include "tables/XmlTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mirvo {
namespace {

constexpr int kSchools = 10;
constexpr int kRoadLevels = 200;
/// The sessions play the puzzles in turn, twenty-two a week, so this many keep a repeat three weeks away.
constexpr int kPuzzles = 66;
// Places are numbered from 1 to 49 row by row: place p lies in column (p - 1) % 7 and row (p - 1)
// / 7, both from 0, so place 9 is column 1 of row 1.
constexpr int kGridSide = 7;
constexpr std::size_t kCandidates = 16;

/// The text cut the way the board cuts it: a byte below 0x80 is a character, any other starts one of three.
std::vector<std::string> cells(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // The bytes 41 E6 9D 8E give two cells, one of one byte and one of three. The text is not
        // checked here: a sequence cut off at the end gives a shorter last cell, which is why
        // fitsCells is asked as well.
        const std::size_t size = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 3;
        out.push_back(text.substr(i, size));
        i += size;
    }
    return out;
}

/// True when every character is printable ASCII other than a space, or a whole three-byte UTF-8 sequence.
bool fitsCells(const std::string& text) {
    // An empty text passes, so callers for whom empty is wrong have to check that themselves.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead <= 0x20 || lead == 0x7F) {
                return false;
            }
            ++i;
            continue;
        }
        // Only lead bytes E0 to EF start three bytes. Two-byte and four-byte characters are valid
        // UTF-8 but are refused, since cells would cut them in the wrong place. The length is
        // checked before the loop reads the two bytes that follow.
        if ((lead & 0xF0) != 0xE0 || i + 3 > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < 3; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += 3;
    }
    return true;
}

/// Characters as a reader counts them on the question plate.
std::size_t shown(const std::string& text) {
    // Every byte except those of the form 10xxxxxx starts a character, so counting these counts
    // characters: a Chinese one and a letter are four bytes and give 2.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

XmlTable bank(const std::string& number) {
    XmlTable table;
    ReadFileTest(("data/data_" + number + ".xml").c_str(), table);
    return table;
}

Value plist(const char* name) {
    return Value(readPropertyListFile(resolveResource(name)));
}

std::string column(const XmlRow& row, const char* name) {
    const auto found = row.find(name);
    // A missing column reads as empty text, so it fails the checks on its content with a message
    // instead of ending the test.
    return found == row.end() ? std::string() : found->second;
}

/// What every row must hold so that the plate shows its clue and the panel deals sixteen candidates.
void expectPlayable(const std::string& id, const XmlRow& row) {
    SCOPED_TRACE(id);
    const std::string clue = column(row, "question");
    const std::string answer = column(row, "answer");
    const std::string distractors = column(row, "answer_1");
    EXPECT_EQ(column(row, "question_id"), id);
    EXPECT_TRUE(!clue.empty() && shown(clue) <= 45) << clue;
    EXPECT_TRUE(fitsCells(answer)) << answer;
    EXPECT_TRUE(!answer.empty() && cells(answer).size() <= 7) << answer;
    EXPECT_TRUE(fitsCells(distractors)) << distractors;
    // The answer and its distractors together fill the sixteen places of the panel: an answer of
    // four characters needs at least twelve distractors.
    EXPECT_GE(cells(answer).size() + cells(distractors).size(), kCandidates) << answer;
    EXPECT_LE(cells(distractors).size(), 20u) << distractors;
    // The clue must not give the answer away. An empty answer is found at position 0 of any clue,
    // so it fails here too.
    EXPECT_EQ(clue.find(answer), std::string::npos) << clue;
}

std::vector<int> splitIds(const std::string& text, char separator) {
    std::vector<int> ids;
    std::size_t start = 0;
    // When no separator is left, min turns npos into the length, the last piece is read and start
    // moves past the end: "12_34" gives 12 and 34. An empty piece, as in an empty text or after a
    // trailing separator, makes stoi throw.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        ids.push_back(std::stoi(text.substr(start, end - start)));
        start = end + 1;
    }
    return ids;
}

/// A crossword as the board builds it from a layout: every word in a straight run of its own cells, crossing
/// only on equal characters, touching nowhere else, each selectable and dealt, all hanging together.
void expectPlayableCrossword(const std::string& key, const Value& entry, const XmlTable& questions) {
    SCOPED_TRACE(key);
    const std::vector<int> ids = splitIds(key, '_');
    const Value& layout = entry["LevelData"];
    // Maps each filled place to the one or two words that run through it. The order by place is
    // relied on when the words are read back below.
    std::map<int, std::vector<int>> owners;
    std::map<int, int> topics;
    for (std::size_t number = 1; number <= layout.asMap().size(); ++number) {
        const Value& cell = layout[std::to_string(number)];
        ASSERT_TRUE(cell.isMap()) << "cell " << number;
        const int place = cell["MarkNum"].asInt();
        // The ASSERTs in this function leave only the function, so a caller goes on with its next
        // puzzle.
        ASSERT_TRUE(place >= 1 && place <= kGridSide * kGridSide) << place;
        ASSERT_FALSE(owners.count(place)) << "place " << place << " twice";
        owners[place] = splitIds(cell["AnswerType"].asString(), ',');
        topics[place] = cell["TopicID"].asInt();
        ASSERT_TRUE(owners[place].size() == 1 || owners[place].size() == 2) << place;
        for (int id : owners[place]) {
            ASSERT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << " is not in the puzzle";
        }
        // TopicID names the word that the cell deals, which has to be one of the words running
        // through it.
        EXPECT_NE(std::find(owners[place].begin(), owners[place].end(), topics[place]), owners[place].end());
    }
    std::map<int, std::string> letters;
    std::map<int, int> steps;
    for (int id : ids) {
        const auto row = questions.find(std::to_string(id));
        ASSERT_NE(row, questions.end()) << id;
        const std::vector<std::string> word = cells(column(row->second, "answer"));
        std::vector<int> places;
        // The map is walked in rising order of place, so the k-th place found belongs to the k-th
        // character of the word without any sorting.
        for (const auto& [place, cellIds] : owners) {
            if (std::find(cellIds.begin(), cellIds.end(), id) != cellIds.end()) {
                places.push_back(place);
            }
        }
        ASSERT_EQ(places.size(), word.size()) << id;
        ASSERT_GE(places.size(), 2u) << id;
        // The first two places give the direction: 23 and 24 differ by 1 and run across, 3 and 10
        // differ by 7 and run down. The ASSERT before makes sure that there are two.
        const int step = places[1] - places[0];
        ASSERT_TRUE(step == 1 || step == kGridSide) << id;
        steps[id] = step;
        for (std::size_t k = 0; k < places.size(); ++k) {
            ASSERT_EQ(places[k], places[0] + step * static_cast<int>(k)) << id << " is not one straight run";
            // emplace leaves a character that an earlier word put here and returns it, so the
            // comparison fails when two crossing words want different ones.
            const auto placed = letters.emplace(places[k], word[k]);
            EXPECT_EQ(placed.first->second, word[k]) << id << " disagrees at place " << places[k];
        }
        // Places 7 and 8 also differ by 1, yet 7 ends the first row and 8 starts the second. A
        // word that runs down needs no such check, since no place is above 49.
        if (step == 1) {
            EXPECT_EQ((places.front() - 1) / kGridSide, (places.back() - 1) / kGridSide) << id << " wraps a row";
        }
        EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](int p) { return owners[p].size() == 1; }))
            << id << " has no cell of its own";
        EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](int p) { return topics[p] == id; }))
            << id << " is dealt by no cell";
    }
    for (const auto& [place, cellIds] : owners) {
        // Two words that share a cell must run in different directions, one with step 1 and the
        // other with step 7.
        if (cellIds.size() == 2) {
            EXPECT_NE(steps[cellIds[0]], steps[cellIds[1]]) << "two words overlap along a line at " << place;
        }
        const int column = (place - 1) % kGridSide;
        const int row = (place - 1) / kGridSide;
        // Looking only right and down meets each pair of neighbours once. 0 stands for no
        // neighbour at the edge of the grid; places start at 1, so the search for it finds
        // nothing.
        for (const int neighbour :
             {column + 1 < kGridSide ? place + 1 : 0, row + 1 < kGridSide ? place + kGridSide : 0}) {
            const auto other = owners.find(neighbour);
            if (other == owners.end()) {
                continue;
            }
            // Cells side by side are fine when one word runs through both. Otherwise two words lie
            // against each other and would read as one.
            const bool shared = std::any_of(cellIds.begin(), cellIds.end(), [&](int id) {
                return std::find(other->second.begin(), other->second.end(), id) != other->second.end();
            });
            EXPECT_TRUE(shared) << "words touch at place " << place << " without crossing";
        }
    }
    // Starts from the first word and adds any word that crosses one already reached, until a whole
    // pass adds nothing. If A crosses B and B crosses C, all three are reached from A; a group
    // that crosses none of them stays out.
    std::set<int> reached{ids.front()};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [place, cellIds] : owners) {
            if (cellIds.size() == 2 && reached.count(cellIds[0]) != reached.count(cellIds[1])) {
                reached.insert(cellIds.begin(), cellIds.end());
                grew = true;
            }
        }
    }
    EXPECT_EQ(reached.size(), ids.size()) << "the words do not hang together";
}

TEST(BakedQuestions, DuelTopicsHoldFiveHundredPlayableQuestionsEach) {
    const Value topics = plist("Game/topicname.plist");
    ASSERT_GE(topics.asMap().size(), 8u);
    std::set<int> types;
    for (std::size_t number = 1; number <= topics.asMap().size(); ++number) {
        // The topics are numbered from 1 without gaps, while type is the separate number that
        // picks the question bank and the ids in it.
        const Value& topic = topics[std::to_string(number)];
        const int type = topic["type"].asInt();
        SCOPED_TRACE(type);
        types.insert(type);
        EXPECT_FALSE(topic["name"].asString().empty());
        EXPECT_TRUE(!topic["info"].asString().empty() && shown(topic["info"].asString()) <= 20);
        const XmlTable questions = bank(std::to_string(type));
        // Seventy duels of seven questions each before a player who plays a topic daily meets one again.
        EXPECT_GE(questions.size(), 500u);
        const Value records = plist(("data/topicCategories" + std::to_string(type) + "/SmallGroups1.plist").c_str());
        std::set<std::string> answers;
        int serial = 0;
        for (const auto& [id, row] : questions) {
            // For type 14 the first row must be 140010001 and the next 140010002, so a gap or a
            // row out of order shows at once.
            EXPECT_EQ(id, std::to_string(type * 10'000'000 + 10'000 + ++serial));
            expectPlayable(id, row);
            EXPECT_TRUE(answers.insert(column(row, "answer")).second) << id;
            // The same questions are baked twice, as the XML bank and as property list records,
            // and both copies have to agree on answer and clue.
            EXPECT_EQ(records["id_" + id]["answer"].asString(), column(row, "answer")) << id;
            EXPECT_EQ(records["id_" + id]["question"].asString(), column(row, "question")) << id;
        }
    }
    for (const int type : {14, 20, 23, 24, 28}) {
        EXPECT_TRUE(types.count(type)) << type;
    }
}

TEST(BakedQuestions, TheTutorialDuelHasThreeEasyQuestionsTheFingerCanPoint) {
    const XmlTable questions = bank("97");
    ASSERT_EQ(questions.size(), 3u);
    int serial = 970'010'000;
    for (const auto& [id, row] : questions) {
        EXPECT_EQ(id, std::to_string(++serial));
        expectPlayable(id, row);
        const auto answer = cells(column(row, "answer"));
        const auto distractors = cells(column(row, "answer_1"));
        // The answer's characters all differ and none is among the distractors, so each of them is
        // dealt in one place only and the finger has a single one to point at.
        const std::set<std::string> distinct(answer.begin(), answer.end());
        EXPECT_GE(answer.size(), 2u) << id;
        EXPECT_EQ(distinct.size(), answer.size()) << id << " repeats a character";
        for (const auto& ch : distractors) {
            EXPECT_FALSE(distinct.count(ch)) << id << " deals " << ch << " twice";
        }
    }
}

TEST(BakedQuestions, TheGrowthRoadHasTwoHundredLevelsMostlyCrosswordsAndNoQuestionTwice) {
    const Value road = plist("gamedata/pvetimu.plist");
    const Value layouts = plist("gamedata/topicCategories98/Leveldata98.plist");
    const XmlTable questions = bank("98");
    // The three sets stand outside the loops, so a repeat is found across all schools and not just
    // within one.
    std::set<std::string> ids;
    std::set<std::string> clues;
    std::set<std::string> answers;
    int levels = 0;
    int crosswords = 0;
    int longSchools = 0;
    std::size_t largest = 0;
    std::vector<double> questionsPerLevel;
    for (int school = 1; school <= kSchools; ++school) {
        SCOPED_TRACE("school " + std::to_string(school));
        const Value& schoolLevels = road[std::to_string(school)];
        const std::size_t count = schoolLevels.asMap().size();
        EXPECT_GE(count, 8u);
        longSchools += count > 20 ? 1 : 0;
        largest = std::max(largest, count);
        int asked = 0;
        for (std::size_t number = 1; number <= count; ++number) {
            SCOPED_TRACE("level " + std::to_string(number));
            const Value& level = schoolLevels[std::to_string(number)];
            const std::size_t size = level.asMap().size();
            // The size gives the names question_id_0, question_id_1 and so on, so a level may hold
            // no other entries than its questions.
            ASSERT_TRUE(size >= 1 && size <= 4);
            std::string key;
            for (std::size_t i = 0; i < size; ++i) {
                const std::string id = std::to_string(level["question_id_" + std::to_string(i)].asInt());
                ASSERT_TRUE(questions.count(id)) << id;
                const XmlRow& row = questions.at(id);
                expectPlayable(id, row);
                EXPECT_TRUE(ids.insert(id).second) << id;
                EXPECT_TRUE(clues.insert(column(row, "question")).second) << id;
                EXPECT_TRUE(answers.insert(column(row, "answer")).second) << id;
                // Joins the ids with underscores in the order of the level, as in
                // 980010001_980010002, which is the key of its layout. The same ids in another
                // order would not find it.
                key += (i ? "_" : "") + id;
            }
            ++levels;
            asked += static_cast<int>(size);
            // A level with one question has no crossing words, so no layout is looked up for it.
            if (size > 1) {
                ++crosswords;
                ASSERT_TRUE(layouts[key].isMap()) << key;
                expectPlayableCrossword(key, layouts[key], questions);
            }
        }
        // One average for each school, which the sums below read by index. A school without levels
        // counts as 0 instead of dividing by zero.
        questionsPerLevel.push_back(count ? static_cast<double>(asked) / static_cast<double>(count) : 0.0);
    }
    EXPECT_EQ(levels, kRoadLevels);
    EXPECT_GE(longSchools, 1);
    // Doubling avoids a fraction: with two hundred levels, at least 101 have to be crosswords.
    EXPECT_GT(2 * crosswords, levels);
    // Later schools ask more on each board.
    const auto firstHalf = questionsPerLevel[0] + questionsPerLevel[1] + questionsPerLevel[2] + questionsPerLevel[3] +
                           questionsPerLevel[4];
    const auto secondHalf = questionsPerLevel[5] + questionsPerLevel[6] + questionsPerLevel[7] + questionsPerLevel[8] +
                            questionsPerLevel[9];
    // Compares sums of averages, so a school with many levels weighs no more than a short one.
    EXPECT_GT(secondHalf, firstHalf);
    // The deal of every school draws distractors from the first rows of the bank, one for each of its levels.
    for (std::size_t j = 0; j < largest; ++j) {
        EXPECT_TRUE(questions.count(std::to_string(980'010'001 + static_cast<int>(j))));
    }
}

TEST(BakedQuestions, TheFirstLevelHasAWordUnderTheSwipeHint) {
    const Value first = plist("gamedata/pvetimu.plist")["1"]["1"];
    ASSERT_GE(first.asMap().size(), 2u);
    std::string key;
    for (std::size_t i = 0; i < first.asMap().size(); ++i) {
        key += (i ? "_" : "") + std::to_string(first["question_id_" + std::to_string(i)].asInt());
    }
    const Value layouts = plist("gamedata/topicCategories98/Leveldata98.plist");
    const Value& layout = layouts[key]["LevelData"];
    std::map<int, std::vector<int>> places;
    // Sorts the cells by word, the reverse of the layout. They come in the order of the map and
    // not by place, so each list is sorted before it is compared.
    for (const auto& [number, cell] : layout.asMap()) {
        for (int id : splitIds(cell["AnswerType"].asString(), ',')) {
            places[id].push_back(cell["MarkNum"].asInt());
        }
    }
    // Three full rows take up 21 places, so column 2 of row 4 is 21 + 2 = 23. A word has to fill
    // exactly these five places; a longer or shorter one in that row does not count.
    const std::vector<int> row4{23, 24, 25, 26, 27}; // row 4, columns 2 to 6
    EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](auto& word) {
        std::sort(word.second.begin(), word.second.end());
        return word.second == row4;
    }));
}

TEST(BakedQuestions, StarsComeEasilyAndTheFourthIsDemanding) {
    const Value stars = plist("gamedata/pvepingfen.plist");
    for (int count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        const Value& row = stars[std::to_string(count)];
        // For two questions this is 1400: 600 for solving them and 800 for the clock. The first
        // star may then cost at most 600, and the fourth must lie above 1000 and within 1400, so
        // it stays within reach.
        const int best = 300 * count + 800;
        // Starting from 0 makes the first threshold positive, and each later one must be above the
        // one before.
        int previous = 0;
        for (int star = 1; star <= 4; ++star) {
            const int threshold = row[std::to_string(star)].asInt();
            EXPECT_GT(threshold, previous);
            previous = threshold;
        }
        EXPECT_LE(row["1"].asInt(), 300 * count);       // solving the board earns a star, whatever the clock says
        EXPECT_GT(row["4"].asInt(), 300 * count + 400); // four stars need more than half the clock left
        EXPECT_LE(row["4"].asInt(), best);
    }
}

TEST(BakedQuestions, TheCompetitionHasSixtySixPuzzlesOrMoreInTwoIdenticalBanks) {
    const XmlTable red = bank("99");
    // Compares the whole tables, so what is checked on the one bank below holds for the other too.
    EXPECT_EQ(bank("999"), red);
    int serial = 990'010'000;
    for (const auto& [id, row] : red) {
        EXPECT_EQ(id, std::to_string(++serial));
        expectPlayable(id, row);
    }
    const Value puzzles = plist("gamedata/topicCategories99/Leveldata99.plist");
    EXPECT_GE(puzzles.asMap().size(), static_cast<std::size_t>(kPuzzles));
    // Kept across all puzzles, so a question may serve only once. With 66 puzzles of six words or
    // more, the bank must hold at least 396 questions.
    std::set<int> used;
    for (const auto& [key, entry] : puzzles.asMap()) {
        const std::vector<int> ids = splitIds(key, '_');
        EXPECT_GE(ids.size(), 6u) << key;
        for (int id : ids) {
            EXPECT_TRUE(used.insert(id).second) << id << " is in two puzzles";
        }
        expectPlayableCrossword(key, entry, red);
    }
}

} // namespace
} // namespace mirvo
