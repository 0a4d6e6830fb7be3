/*
 * Guards a map of shared, read-only tables with one mutex; lookups hand out shared pointers, so
 * readers work on a table after the lock is released.
 */
#include "game/model/QuestionBankCache.h"

namespace mirvo {

QuestionBankCache::Table QuestionBankCache::find(int key) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_tables.find(key);
    return found == m_tables.end() ? nullptr : found->second;
}

QuestionBankCache::Table QuestionBankCache::insert(int key, XmlTable table) {
    // Built before the lock is taken, so that the lock is only held for the insertion itself.
    auto shared = std::make_shared<const XmlTable>(std::move(table));
    const std::lock_guard lock(m_mutex);
    // emplace leaves an existing entry alone, so when two threads load the same bank, both get the
    // table that came first.
    return m_tables.emplace(key, std::move(shared)).first->second;
}

std::string QuestionBankCache::field(int key, const std::string& row, const std::string& column) const {
    // Holding the pointer keeps the table alive during the unlocked searches below.
    const Table table = find(key);
    if (!table) {
        return {};
    }
    const auto foundRow = table->find(row);
    if (foundRow == table->end()) {
        return {};
    }
    const auto foundColumn = foundRow->second.find(column);
    return foundColumn == foundRow->second.end() ? std::string() : foundColumn->second;
}

} // namespace mirvo
