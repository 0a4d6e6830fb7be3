/*
 * Sends questions through the file manager and checks both the property lists it leaves on disk
 * and the rows it adds to the player record. Packaged input goes under the assets folder and
 * results appear under the writable one, both inside the test's temporary directory. A question
 * number decides its file, so several tests use neighbouring numbers to share one file and others
 * to force a new one. The last tests cover the bulk conversions from table rows and the check of
 * the question table.
 */
#include "game/model/FileManagement.h"
#include "game/model/ModelFixture.h"
#include "tables/PropertyList.h"

namespace mirvo::test {
namespace {

// The files() method hides the fixture's directory member of the same name, which is why paths in
// this file are spelled ModelTest::files.
class QuestionFiles : public ModelTest {
protected:
    FileManagement& files() { return *FileManagement::getInstance(); }
    // Parses the saved file directly, so expectations see what reached the disk and not what the
    // manager may still hold in memory.
    ValueMap written(const std::string& name) {
        return readPropertyListFile(ModelTest::files.path() / "writable" / name);
    }
    // Refers to the live record, so rows added by later lookups are visible without fetching it
    // again.
    const TopicData& topics() { return store()._userData._TopicData; }
};

TEST_F(QuestionFiles, NamesTheFileAfterCategoryAndGroup) {
    EXPECT_EQ(FileManagement::bankFileName(98, 1), "data/topicCategories98/SmallGroups1.plist");
    // The number splits into category, three-digit group and four-digit remainder: 980010001 is
    // 98, 001, 0001, and 123040005 below is 12, 304, 0005. Options two and four are empty here, so
    // the saved record has no answer_2 or answer_4.
    files().AnalysisId(980010001, TYPE_WRITE, "问", "甲", "", "丙", "", "答");
    files().AnalysisId(123040005, TYPE_WRITE, "问二", "", "", "", "", "答二");
    EXPECT_EQ(written("data/topicCategories98/SmallGroups1.plist"),
              (ValueMap{{"id_980010001", Value(ValueMap{{"question", Value("问")},
                                                        {"answer_1", Value("甲")},
                                                        {"answer_3", Value("丙")},
                                                        {"answer", Value("答")}})}}));
    EXPECT_EQ(written("data/topicCategories12/SmallGroups304.plist").size(), 1u);
    EXPECT_EQ(files().AnalysisId(980010001, static_cast<TYPE_DATE>(2), "", "", "", "", "", ""), 1);
}

TEST_F(QuestionFiles, ReadsQuestionsIntoThePlayerRecordOneRowALookup) {
    package("data/topicCategories98/SmallGroups1.plist",
            "<plist><dict><key>id_980010001</key><dict><key>question</key><string>长城在哪个国家?</string>"
            "<key>answer_1</key><string>中</string><key>answer_2</key><string>国</string>"
            "<key>answer</key><string>中国</string></dict></dict></plist>");
    files().AnalysisId(980010001, TYPE_READ, "", "", "", "", "", "");
    // The repeat is deliberate: lookups append and do not merge, so four calls give four rows even
    // though two ask for the same question.
    files().AnalysisId(980010001, TYPE_READ, "", "", "", "", "", "");
    // A question missing from its file, even from a file that is not there, reads as empty texts.
    files().AnalysisId(980010002, TYPE_READ, "", "", "", "", "", "");
    files().AnalysisId(990020001, TYPE_READ, "", "", "", "", "", "");

    ASSERT_EQ(topics().v_question.size(), 4u);
    EXPECT_EQ(topics().v_question[1], "长城在哪个国家?");
    // The options always fill four places. The two that the file lacks become empty texts, so
    // positions stay aligned with the answer numbers.
    EXPECT_EQ(topics().v_options[0], (std::vector<std::string>{"中", "国", "", ""}));
    EXPECT_EQ(topics().v_answer[0], "中国");
    EXPECT_EQ(topics().v_question[3], "");
    EXPECT_EQ(topics().v_options[3], (std::vector<std::string>(4)));
    EXPECT_TRUE(topics().v_curOptions.empty());
    // Looking up 990020001 selects category 99, group 2, which has no file. The lookup is expected
    // to leave one behind in the writable folder.
    EXPECT_TRUE(
        std::filesystem::exists(ModelTest::files.path() / "writable/data/topicCategories99/SmallGroups2.plist"));
}

TEST_F(QuestionFiles, AWriteReplacesTheWholeRecordAndIsReadBack) {
    files().AnalysisId(980010001, TYPE_WRITE, "旧", "一", "二", "三", "四", "旧答");
    files().AnalysisId(980010002, TYPE_WRITE, "别的", "", "", "", "", "别的答");
    // The options are empty this time. If the write merged into the old record, the four earlier
    // options would remain; replacing it leaves just the question and the answer, hence the size
    // of 2 below.
    files().AnalysisId(980010001, TYPE_WRITE, "新", "", "", "", "", "新答");
    const Value bank(written("data/topicCategories98/SmallGroups1.plist"));
    EXPECT_EQ(bank["id_980010001"].asMap().size(), 2u);
    EXPECT_EQ(bank["id_980010002"]["question"].asString(), "别的");
    files().AnalysisId(980010001, TYPE_READ, "", "", "", "", "", "");
    EXPECT_EQ(topics().v_question.back(), "新");
}

TEST_F(QuestionFiles, ConvertsQuestionRowsUntilOneHasNoId) {
    // The third row has no number and ends the conversion, so 980010003 is never written although
    // it is complete. The second row lacks an answer and still counts as a question.
    files().WriteToPlist({{{"question_id", "980010001"}, {"question", "一"}, {"answer", "甲"}},
                          {{"question_id", "980010002"}, {"question", "二"}},
                          {{"question", "无编号"}},
                          {{"question_id", "980010003"}, {"question", "三"}}});
    const Value bank(written("data/topicCategories98/SmallGroups1.plist"));
    EXPECT_EQ(bank.asMap().size(), 2u);
    // The number lives in the key alone, and the record holds no question_id field.
    EXPECT_EQ(bank["id_980010001"], Value(ValueMap{{"question", Value("一")}, {"answer", Value("甲")}}));
}

TEST_F(QuestionFiles, BuildsTheGrowthRoadTableSchoolBySchool) {
    // School 9 is written first only so that its absence after the second call shows the table was
    // rebuilt and not extended.
    files().PVEWriteToPlist({{{"school_id", "9"}, {"grade_id", "1"}, {"question_id", "0"}}});
    files().PVEWriteToPlist({{{"school_id", "1"}, {"grade_id", "1"}, {"question_id", "980010001"}},
                             {{"school_id", "1"}, {"grade_id", "1"}, {"question_id", "980010002"}},
                             {{"school_id", "1"}, {"grade_id", "2"}, {"question_id", "980010003"}},
                             {{"school_id", "2"}, {"grade_id", "1"}, {"question_id", "980010004"}}});
    // Builds the expected entry for one grade. Numbering starts at 0 in each grade and follows row
    // order, so two ids become question_id_0 and question_id_1.
    const auto grade = [](std::vector<std::string> ids) {
        ValueMap questions;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            questions["question_id_" + std::to_string(i)] = Value(ids[i]);
        }
        return Value(std::move(questions));
    };
    // The earlier table is gone, and each school holds only its own grades.
    EXPECT_EQ(written("gamedata/pvetimu.plist"),
              (ValueMap{{"1", Value(ValueMap{{"1", grade({"980010001", "980010002"})}, {"2", grade({"980010003"})}})},
                        {"2", Value(ValueMap{{"1", grade({"980010004"})}})}}));
}

TEST_F(QuestionFiles, ChecksTheQuestionTableIsWellFormed) {
    // Zero means success here: the absent table gives 1, the parsable one 0.
    EXPECT_EQ(files().TraversalTopic(), 1);
    package("data/timu.xml", "<r><Line><question_id>1</question_id></Line></r>");
    EXPECT_EQ(files().TraversalTopic(), 0);
}

} // namespace
} // namespace mirvo::test
