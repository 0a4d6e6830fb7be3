// Nicknames: the placeholders the records carry before the server names anyone, the random suggestion of the
// nickname form, and the banned-word test of the name box.

#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "game/model/DataManagement.h"
#include "tables/TextHelpers.h"

#include <spdlog/spdlog.h>

namespace mirvo {

namespace {

constexpr std::array<const char*, 9> kNameStems = {"小书童", "哈哈", "学霸", "老大", "音乐",
                                                   "嘻嘻",   "卖萌", "禽兽", "我"};
constexpr char kNameWordsFile[] = "sjqm.plist";
constexpr char kBannedWordsFile[] = "minggan.xml";
constexpr char kLineFeed = '\n';

/// A draw scaled to [0, 1] the way the name lists have always been indexed: in single precision, so that the
/// generator's top values round up to exactly 1.
float unitDraw() {
    return static_cast<float>(random().next()) / 2147483648.0F;
}

} // namespace

std::string DataManagement::RandName() {
    const auto stem = static_cast<std::size_t>(random().next() % static_cast<int>(kNameStems.size()));
    const int number = random().next() % 1000;
    return std::string(kNameStems[stem]) + std::to_string(number);
}

std::string DataManagement::RandomName() {
    const ValueMap lists = FileUtils::getInstance()->readDictionary(kNameWordsFile);
    std::array<std::string, 3> words;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const auto found = lists.find("sjqm_" + std::to_string(k));
        const std::string list = found == lists.end() ? std::string() : found->second.asString();
        const int count = GetCount(list.c_str(), kLineFeed);
        // Index 0 comes up twice as often as the others and the last word almost never; the lists are written
        // with that in mind.
        const float scaled = unitDraw() * static_cast<float>(count) - 1.0F;
        const int index = std::max(static_cast<int>(scaled), 0);
        words[k] = GetStrByIndex(list.c_str(), index, kLineFeed);
    }
    const int pattern = static_cast<int>(unitDraw() * 3.0F);
    std::string name;
    switch (pattern) {
    case 0:
        name = words[0] + words[1];
        break;
    case 1:
        name = words[0] + words[2];
        break;
    case 2:
        name = words[1] + words[2];
        break;
    default:
        name = words[2] + words[1];
        break;
    }
    spdlog::debug("random nickname {}", name);
    return name;
}

bool DataManagement::verifyTheWords(const std::string& text) {
    const std::string list = FileUtils::getInstance()->readText(kBannedWordsFile).value_or("");
    const int count = GetCount(list.c_str(), kLineFeed);
    for (int i = 0; i < count; ++i) {
        std::string word = GetStrByIndex(list.c_str(), i, kLineFeed);
        // A list saved with carriage returns still matches, and an empty line bans nothing.
        if (!word.empty() && word.back() == '\r') {
            word.pop_back();
        }
        if (!word.empty() && holdsWordAnyCase(text, word)) {
            return true;
        }
    }
    return false;
}

} // namespace mirvo
