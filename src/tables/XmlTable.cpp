/*
 * Loads packaged XML tables: readXmlTable resolves the name, reads and parses the whole file and
 * adds its rows, while the two wrappers only fix the key column. Every early return comes before
 * the table is touched, so a failure shows only in the log or as no new rows.
 */
#include "tables/XmlTable.h"

#include "tables/Resources.h"

#include <spdlog/spdlog.h>
#include <tinyxml2.h>

#include <string_view>

namespace mirvo {

void readXmlTable(const char* fileName, const char* keyColumn, XmlTable& table) {
    const auto path = resolveResource(fileName);
    spdlog::debug("ReadFileTest_filename:{}", fileName);
    const auto bytes = readFileBytes(path);
    spdlog::debug("Readfile:{}", bytes ? bytes->size() : 0);
    if (!bytes || bytes->empty()) {
        return;
    }

    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS) {
        spdlog::warn("{} is no well-formed XML: {}", fileName, document.ErrorStr());
        return;
    }
    const auto* root = document.RootElement();
    if (!root) {
        return;
    }

    // A row without the key column takes the key of the row before it, which is already taken, so it is dropped.
    std::string key;
    for (const auto* line = root->FirstChildElement("Line"); line; line = line->NextSiblingElement()) {
        XmlRow row;
        for (const auto* column = line->FirstChildElement(); column; column = column->NextSiblingElement()) {
            const auto* first = column->FirstChild();
            // An empty column has no first node and is left out of the row, rather than stored as
            // an empty text.
            const auto* text = first ? first->ToText() : nullptr;
            if (!text) {
                continue;
            }
            const char* value = text->Value();
            if (std::string_view(column->Name()) == keyColumn) {
                key = value;
            }
            // If a column name repeats within a row, the first text stays, though the key takes
            // the last.
            row.emplace(column->Name(), value);
        }
        // Until a key has been seen it is empty, so a first row without one is stored under "".
        table.emplace(key, std::move(row));
    }
}

void ReadFileTest(const char* fileName, XmlTable& table) {
    readXmlTable(fileName, "question_id", table);
}

void ReadRobotFile(const char* fileName, XmlTable& table) {
    readXmlTable(fileName, "accid", table);
}

} // namespace mirvo
