/*
 * Writes small XML files into a temporary directory, reads them into tables of rows by key, and
 * checks which rows and columns survive. The same directories serve to check the order in which a
 * resource's relative path is looked for.
 */
#include "tables/XmlTable.h"

#include "tables/Resources.h"
#include "tables/TemporaryDirectory.h"
#include "tables/TextHelpers.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::TemporaryDirectory;

// Reads the file while the directory is still in scope, then hands the table back by value, so the
// tests need no file afterwards.
XmlTable readBank(const std::string& xml) {
    TemporaryDirectory directory;
    XmlTable table;
    ReadFileTest(directory.write("bank.xml", xml).c_str(), table);
    return table;
}

TEST(XmlTable, ReadsRowsByTheirKeyAndKeepsTheFirst) {
    const XmlTable table = readBank(R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <Before><question_id>1</question_id></Before>
  <Line><question_id>980010001</question_id><question>第一题</question><answer>长城</answer></Line>
  <Line><question_id>980010001</question_id><question>重复</question></Line>
  <Line><question>没有编号</question></Line>
  <Other><question_id>980010002</question_id><question>A &amp; B &#20013;</question><answer_1></answer_1></Other>
  <Line><question_id>980010003</question_id><question><![CDATA[ <x> 
 ]]></question><answer><!-- c -->甲</answer><answer>乙</answer><answer>丙</answer></Line>
</root>)");
    // Of seven rows three remain: Before stands ahead of the first Line, one row repeats
    // 980010001, and one has no question_id. Other counts although its name differs, since it
    // comes after a Line.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at("980010001"),
              (XmlRow{{"question_id", "980010001"}, {"question", "第一题"}, {"answer", "长城"}}));
    EXPECT_EQ(table.at("980010002"), (XmlRow{{"question_id", "980010002"}, {"question", "A & B 中"}}));
    // White space is kept; a column that begins with a comment is none; the first column of a name wins.
    EXPECT_EQ(table.at("980010003").at("question"), " <x> \n ");
    EXPECT_EQ(table.at("980010003").at("answer"), "乙");
}

TEST(XmlTable, AKeylessFirstRowStandsUnderTheEmptyKey) {
    const XmlTable table = readBank("<r><Line><question>无</question></Line>"
                                    "<Line><question_id>970010001</question_id></Line></r>");
    // A row without a key is stored here because it comes first; in the test above, one that
    // follows keyed rows adds nothing.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("").at("question"), "无");
}

TEST(XmlTable, OnlyAddsAndSurvivesBadFiles) {
    TemporaryDirectory directory;
    XmlTable table{{"1", {{"accid", "1"}, {"nickname", "旧"}}}};
    const XmlTable before = table;
    const auto good = directory.write("robots.xml", "<r><Line><accid>1</accid><nickname>新</nickname></Line>"
                                                    "<Line><accid>2</accid><level>x</level></Line></r>");
    // The broken file holds a complete accid 3 before its mismatched tag, so an unchanged table
    // shows that nothing of a half-read document gets in.
    for (const auto& bad : {directory.path() / "missing.xml", directory.write("empty.xml", ""),
                            directory.write("broken.xml", "<r><Line><accid>3</accid></r>"),
                            directory.write("rootless.xml", "<!-- nothing -->")}) {
        ReadRobotFile(bad.c_str(), table);
        EXPECT_EQ(table, before) << bad;
    }
    ReadRobotFile(good.c_str(), table);
    // The second reading meets keys 1 and 2 already in the table, so the size stays 2 and the old
    // nickname stays as well.
    ReadRobotFile(good.c_str(), table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("1").at("nickname"), "旧");
    EXPECT_EQ(I_StdStringToInt(table.at("2").at("level")), 0);
}

TEST(Resources, LooksInTheDirectoriesInTurn) {
    TemporaryDirectory first, second;
    second.write("data/a.xml", "a");
    second.write("data/b.xml", "b2");
    first.write("data/b.xml", "b1");
    // The directories outlive this test, so they are put back at its end. The checks between are
    // EXPECTs, which carry on after a failure; an ASSERT would return before the restoring line.
    const auto saved = resourceDirectories();
    setResourceDirectories({first.path(), second.path()});
    EXPECT_EQ(resolveResource("data/a.xml"), second.path() / "data/a.xml");
    EXPECT_EQ(readFileBytes(resolveResource("data/b.xml")), "b1");
    // A path found in neither directory resolves into the first one.
    EXPECT_EQ(resolveResource("data/none.xml"), first.path() / "data/none.xml");
    EXPECT_EQ(resolveResource("/etc/hostname"), "/etc/hostname");
    setResourceDirectories(saved);
}

} // namespace
} // namespace mirvo
