#pragma once

#include <map>
#include <string>

namespace mirvo {

/// One row of a packaged XML table: column name to text.
using XmlRow = std::map<std::string, std::string>;
/// A packaged XML table: row key to row, in byte order of the keys.
using XmlTable = std::map<std::string, XmlRow>;

/// Adds the rows of a question bank such as "data/data_98.xml" to the table, keyed by their "question_id".
/// Rows already in the table stay; a missing or damaged file adds nothing.
void ReadFileTest(const char* fileName, XmlTable& table);

/// Adds the rows of the robot table "data/RobotConfig.xml", keyed by their "accid", in the same way.
void ReadRobotFile(const char* fileName, XmlTable& table);

/// The same reading for any key column: rows are the first element "Line" below the root and every element
/// after it, columns the child elements of a row whose first node is text.
void readXmlTable(const char* fileName, const char* keyColumn, XmlTable& table);

} // namespace mirvo
