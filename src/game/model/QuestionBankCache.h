#pragma once

#include "tables/XmlTable.h"

#include <map>
#include <memory>
#include <mutex>

namespace mirvo {

/// The parsed question banks, by bank number, and the robot table under kRobotTableKey. The start-up loader
/// fills it from its own thread while the main thread looks banks up and adds its own, so every use goes through
/// one lock. A table never changes once it is in, so a reader may keep the one it found.
class QuestionBankCache {
public:
    using Table = std::shared_ptr<const XmlTable>;
    static constexpr int kRobotTableKey = 10000;

    /// The table under the key, or null when there is none yet.
    Table find(int key) const;
    bool contains(int key) const { return find(key) != nullptr; }
    /// Puts the table under the key unless one is there already; returns the table that is there now.
    Table insert(int key, XmlTable table);
    /// One column of one row, or the empty text when bank, row or column is missing.
    std::string field(int key, const std::string& row, const std::string& column) const;

private:
    mutable std::mutex m_mutex;
    std::map<int, Table> m_tables;
};

} // namespace mirvo
