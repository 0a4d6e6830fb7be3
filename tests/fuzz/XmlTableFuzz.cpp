// The XML row tables of the question banks and the robots, read from a file of any bytes.

#include "tables/TemporaryDirectory.h"
#include "tables/XmlTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const mirvo::test::TemporaryDirectory folder;
    const std::string path =
        folder.write("table.xml", std::string(reinterpret_cast<const char*>(bytes), size)).string();

    mirvo::XmlTable table;
    mirvo::readXmlTable(path.c_str(), "question_id", table);
    mirvo::XmlTable again;
    mirvo::readXmlTable(path.c_str(), "question_id", again);
    // Reading is all it does: the same bytes give the same rows.
    if (table != again) {
        std::abort();
    }
    return 0;
}
