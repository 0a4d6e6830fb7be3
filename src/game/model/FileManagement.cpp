/*
 * Keeps question banks as one property list per category and group, finding the file from the
 * digits of the question id. AnalysisId splits the id, then reads the question into the shared
 * player record or writes it to its bank. WriteToPlist does its own split and stores whole table
 * rows. All bank access goes through getDiction, which creates a missing file and leaves what it
 * read in m_mapTimu. Changes rewrite the whole file, so each writer loads the bank first. A lookup
 * copies as many options as the player record's _answerCount says, so that must be set beforehand.
 */
#include "game/model/FileManagement.h"

#include "engine/FileUtils.h"
#include "game/model/DataManagement.h"
#include "tables/TextHelpers.h"

#include <spdlog/spdlog.h>
#include <tinyxml2.h>

namespace mirvo {

namespace {

constexpr char kLevelTableFile[] = "gamedata/pvetimu.plist";
constexpr char kQuestionTableFile[] = "data/timu.xml";
constexpr char kEmptyBank[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\">\n"
                              "<dict>\n"
                              "</dict>\n"
                              "</plist>";

std::string recordKey(int id) {
    return "id_" + std::to_string(id);
}

// Constructing a std::string from a null pointer is undefined, so null becomes the empty text
// here.
std::string text(const char* value) {
    return value ? value : "";
}

/// One row of the question lookups; a missing record or key gives empty texts.
void appendQuestion(TopicData& topics, const Value& record) {
    topics.v_question.push_back(record["question"].asString());
    // With _answerCount 4 this reads answer_1 to answer_4. An absent option still takes its place
    // as an empty text, so later options keep their positions.
    for (int i = 1; i <= topics._answerCount; ++i) {
        topics.v_curOptions.push_back(record["answer_" + std::to_string(i)].asString());
    }
    // The row is copied before the scratch list is cleared; without the clear, the next question
    // would start with these options.
    topics.v_options.push_back(topics.v_curOptions);
    topics.v_curOptions.clear();
    topics.v_answer.push_back(record["answer"].asString());
}

} // namespace

std::string FileManagement::bankFileName(int category, int group) {
    return "data/topicCategories" + std::to_string(category) + "/SmallGroups" + std::to_string(group) + ".plist";
}

int FileManagement::AnalysisId(int id, TYPE_DATE action, const char* question, const char* option1, const char* option2,
                               const char* option3, const char* option4, const char* answer) {
    // The digits from the lowest: the 5th to 7th are the group's units, tens and hundreds, the 8th and the
    // highest the category's units and tens.
    int digits[10] = {};
    int count = 0;
    // An id of zero or less yields no digits, hence category 0 and group 0. The bound of 10
    // matches the array and the longest 32-bit int.
    for (unsigned value = id > 0 ? static_cast<unsigned>(id) : 0; value > 0 && count < 10; value /= 10) {
        digits[++count - 1] = static_cast<int>(value % 10);
    }
    const int highest = count > 0 ? digits[count - 1] : 0;
    // For 980010001 the digits from the lowest are 1,0,0,0,1,0,0,8,9: category 9 * 10 + 8 = 98,
    // group 0 * 100 + 0 * 10 + 1 = 1.
    const int category = highest * 10 + digits[7];
    const int group = digits[6] * 100 + digits[5] * 10 + digits[4];

    switch (action) {
    case TYPE_READ:
        getQuestionInfor(id, category, group);
        return 0;
    case TYPE_WRITE:
        wirteFile(id, category, group, question, option1, option2, option3, option4, answer);
        return 0;
    default:
        return 1;
    }
}

void FileManagement::getQuestionInfor(int id, int category, int group) {
    // Even a read can create the bank file, because getDiction writes an empty one when none
    // exists.
    const Value bank(getDiction(id, category, group));
    appendQuestion(DataManagement::getInstance()->_userData._TopicData, bank[recordKey(id)]);
}

ValueMap FileManagement::getDiction(int /*id*/, int category, int group) {
    const std::string name = bankFileName(category, group);
    FileUtils& files = *FileUtils::getInstance();
    // The write is tried only when the file is missing. A failure is logged and the read below
    // still runs.
    if (!files.exists(name) && !files.writeText(name, kEmptyBank)) {
        spdlog::warn("cannot create the question bank {}", name);
    }
    m_mapTimu = files.readDictionary(name);
    return m_mapTimu;
}

void FileManagement::wirteFile(int id, int category, int group, const char* question, const char* option1,
                               const char* option2, const char* option3, const char* option4, const char* answer) {
    // Works on a copy of the full bank, so the group's other questions survive the rewrite.
    // m_mapTimu keeps the contents from before this change.
    ValueMap bank = getDiction(id, category, group);
    ValueMap record;
    record["question"] = Value(text(question));
    const std::array<const char*, 4> options = {option1, option2, option3, option4};
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Options keep their own numbers when one is left out: with an empty option2 the record
        // holds answer_1, answer_3 and answer_4.
        if (!text(options[i]).empty()) {
            record["answer_" + std::to_string(i + 1)] = Value(text(options[i]));
        }
    }
    record["answer"] = Value(text(answer));
    bank[recordKey(id)] = Value(std::move(record));
    // Written where the next lookup of the name will find it, so that a read after the write sees the write.
    if (!FileUtils::getInstance()->writeDictionary(bank, bankFileName(category, group))) {
        spdlog::warn("cannot write the question bank {}", bankFileName(category, group));
    }
    spdlog::debug("over");
}

int FileManagement::TraversalTopic() {
    const auto bytes = FileUtils::getInstance()->readText(kQuestionTableFile);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // A file that cannot be read gives 1 as well, not just one that fails to parse.
    if (!bytes || document.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS) {
        return 1;
    }
    int columns = 0;
    if (const auto* root = document.RootElement()) {
        for (const auto* line = root->FirstChildElement("Line"); line; line = line->NextSiblingElement("Line")) {
            for (const auto* column = line->FirstChildElement(); column; column = column->NextSiblingElement()) {
                ++columns;
            }
        }
    }
    spdlog::debug("{} holds {} columns", kQuestionTableFile, columns);
    return 0;
}

void FileManagement::WriteToPlist(const std::vector<XmlRow>& rows) {
    for (const XmlRow& row : rows) {
        const auto idText = row.find("question_id");
        if (idText == row.end()) {
            // Rows handled before this one are already on disk and stay there.
            return;
        }
        const int id = I_StdStringToInt(idText->second);
        // For 980010001: 980010001 / 10000000 = 98, and 980010001 / 10000 = 98001, less 98 * 1000,
        // leaves group 1.
        const int category = id / 10000000;
        const int group = id / 10000 - category * 1000;
        ValueMap bank = getDiction(id, category, group);
        ValueMap record;
        for (const auto& [column, value] : row) {
            if (column != "question_id") {
                record[column] = Value(value);
            }
        }
        // The key takes the id text as the row spells it, while lookups build theirs from the
        // number.
        bank["id_" + idText->second] = Value(std::move(record));
        if (!FileUtils::getInstance()->writeDictionary(bank, bankFileName(category, group))) {
            spdlog::warn("cannot write the question bank {}", bankFileName(category, group));
        }
    }
}

void FileManagement::PVEWriteToPlist(const std::vector<XmlRow>& rows) {
    // One dictionary for each school, so that a school holds only the grades of its own rows.
    std::map<std::string, ValueMap> schools;
    // Only the first row starts from empty maps, which is what discards the earlier table. With no
    // rows at all the file is left untouched.
    bool first = true;
    for (const XmlRow& row : rows) {
        const auto column = [&](const char* name) {
            const auto found = row.find(name);
            return found == row.end() ? std::string() : found->second;
        };
        const std::string school = column("school_id");
        const std::string grade = column("grade_id");
        // Later rows read back what the previous row wrote, so schools already stored are carried
        // along.
        ValueMap table = first ? ValueMap{} : FileUtils::getInstance()->readDictionary(kLevelTableFile);
        ValueMap& schoolLevels = schools[school];
        ValueMap gradeQuestions = first ? ValueMap{} : schoolLevels[grade].asMap();
        // The current size numbers the entry: a grade's first question gets question_id_0, its
        // second question_id_1.
        gradeQuestions["question_id_" + std::to_string(gradeQuestions.size())] = Value(column("question_id"));
        schoolLevels[grade] = Value(std::move(gradeQuestions));
        // Stores a copy, since schools must keep the school's grades for its later rows.
        table[school] = Value(schoolLevels);
        if (!FileUtils::getInstance()->writeDictionary(table, kLevelTableFile)) {
            spdlog::warn("cannot write {}", kLevelTableFile);
        }
        first = false;
    }
}

} // namespace mirvo
