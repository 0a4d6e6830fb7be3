#pragma once

#include "engine/Singleton.h"
#include "tables/Value.h"
#include "tables/XmlTable.h"

#include <string>
#include <vector>

namespace mirvo {

/// What `AnalysisId` does with a question.
enum TYPE_DATE : int { TYPE_READ = 0, TYPE_WRITE = 1 };

/// Reads and writes the question-bank files: property lists of one question group each, named after the
/// category and group of the nine-digit question id ("data/topicCategories98/SmallGroups1.plist" for
/// 980010001) and keyed "id_" and the id. Also turns question tables into such files and into the growth-road
/// table. Main thread only.
class FileManagement : public Singleton<FileManagement> {
public:
    /// Splits the id into category and group, then reads the question into the player record (action 0) or writes
    /// the texts into its bank file (action 1). 1 for any other action, else 0.
    int AnalysisId(int id, TYPE_DATE action, const char* question, const char* option1, const char* option2,
                   const char* option3, const char* option4, const char* answer);
    /// Appends the question's text, options and answer to the player record's question lookups. A question missing
    /// from its file appends empty texts.
    void getQuestionInfor(int id, int category, int group);
    /// The whole bank file of a category and group, created empty when missing; also kept as the last file opened.
    ValueMap getDiction(int id, int category, int group);
    /// Puts the question into its bank file, replacing any earlier record of the id; empty options are left out.
    void wirteFile(int id, int category, int group, const char* question, const char* option1, const char* option2,
                   const char* option3, const char* option4, const char* answer);
    /// The bank file opened last.
    const ValueMap& GetTimuMap() const { return m_mapTimu; }

    /// 1 when the question table "data/timu.xml" is no well-formed XML, else 0.
    int TraversalTopic();
    /// Writes question rows into their bank files. A row without "question_id" ends the writing.
    void WriteToPlist(const std::vector<XmlRow>& rows);
    /// Writes rows of school, grade and question into the growth-road table, starting it afresh.
    void PVEWriteToPlist(const std::vector<XmlRow>& rows);

    /// The bank file's name: "data/topicCategories<category>/SmallGroups<group>.plist".
    static std::string bankFileName(int category, int group);

private:
    ValueMap m_mapTimu;
};

} // namespace mirvo
