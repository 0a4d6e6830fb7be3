#pragma once

#include "engine/Singleton.h"
#include "tables/Value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mirvo {

/// The values the game keeps across runs: booleans, integers and texts under string keys, in one property-list
/// file of the profile. Writes reach the disk at the next flush(), which the host makes after every frame that
/// wrote, when the game goes to the background and when it ends. Passwords never come here; they go to the
/// credential store. Main thread only.
class Settings : public Singleton<Settings> {
public:
    /// Reads the store from this file; until then, and without a file, the store starts empty. A file that cannot
    /// be read as settings is moved aside, never overwritten, and setAsideFile() names where it went.
    void open(const std::filesystem::path& file);
    /// Where a damaged file was moved by open(), for the host to report.
    const std::optional<std::filesystem::path>& setAsideFile() const { return m_setAside; }

    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;
    bool contains(std::string_view key) const;

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string value);
    void remove(std::string_view key);

    /// Writes the store if it changed since the last write: to a temporary file, synced, then renamed over the old
    /// one, so that a crash leaves either the old or the new settings. False when that failed; the values stay
    /// in memory and the next flush tries again.
    bool flush();
    bool hasUnsavedChanges() const { return m_dirty; }

private:
    const Value* find(std::string_view key) const;
    void set(std::string_view key, Value value);

    std::filesystem::path m_file;
    ValueMap m_values;
    std::optional<std::filesystem::path> m_setAside;
    bool m_dirty = false;
    bool m_failing = false;
};

} // namespace mirvo
