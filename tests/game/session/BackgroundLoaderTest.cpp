/*
 * Checks which tables the session's question cache holds once its loader has finished. Each test
 * first writes XML files to a temporary folder or puts a bank in the cache, then calls
 * waitForLoader(), and reads the cache only after that.
 */
#include "SessionFixture.h"

#include "tables/Resources.h"
#include "tables/TemporaryDirectory.h"

namespace mirvo::test {
namespace {

/// The session reads its two tables from a folder of this test's own.
class BackgroundLoader : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The old directories must be read before they are replaced, or TearDown would have
        // nothing to restore.
        saved = resourceDirectories();
        setResourceDirectories({tables.path()});
    }
    void TearDown() override {
        // The loader has to finish before the directories change back, otherwise it could look for
        // its files in the wrong place.
        session().waitForLoader();
        setResourceDirectories(saved);
        SessionTest::TearDown();
    }

    // As a fixture member the folder is new for each test and is destroyed only after TearDown,
    // when the loader no longer reads from it.
    TemporaryDirectory tables;
    std::vector<std::filesystem::path> saved;
};

TEST_F(BackgroundLoader, PutsTheGrowthRoadBankAndTheRobotsInTheCache) {
    tables.write("data/data_98.xml", "<root><Line><question_id>980010001</question_id><question>床前明月光</question>"
                                     "<answer>疑是地上霜</answer></Line></root>");
    tables.write("data/RobotConfig.xml", "<root><Line><accid>1999</accid><nickname>小智</nickname></Line></root>");
    session().waitForLoader();
    const QuestionBankCache& cache = store().GetQuestionList();
    // Rows are found by the text of their id column: question_id in a bank, accid in the robot
    // table.
    EXPECT_EQ(cache.field(98, "980010001", "answer"), "疑是地上霜");
    EXPECT_EQ(cache.field(QuestionBankCache::kRobotTableKey, "1999", "nickname"), "小智");
}

TEST_F(BackgroundLoader, KeepsABankThatTheGameLoadedFirstAndGivesEmptyTablesForMissingFiles) {
    // The file below has the same bank and question id with another answer, so the result shows
    // which of the two won.
    store().GetQuestionList().insert(98, XmlTable{{"1", XmlRow{{"answer", "先到"}}}});
    tables.write("data/data_98.xml", "<root><Line><question_id>1</question_id><answer>后到</answer></Line></root>");
    session().waitForLoader();
    const QuestionBankCache& cache = store().GetQuestionList();
    EXPECT_EQ(cache.field(98, "1", "answer"), "先到");
    // No robot file was written, yet the key must exist with an empty table. ASSERT stops the test
    // here because the next line dereferences what find() returns.
    ASSERT_TRUE(cache.contains(QuestionBankCache::kRobotTableKey));
    EXPECT_TRUE(cache.find(QuestionBankCache::kRobotTableKey)->empty());
}

} // namespace
} // namespace mirvo::test
