/*
 * Keeps the settings in memory and copies them to one file. open() replaces everything held, the
 * getters read through find(), and the setters go through set(), which marks the store as changed
 * only when a value differs. flush() then writes the whole map. An empty m_file means that this
 * run is not saved: flush() writes nothing and returns false as long as changes wait.
 */
#include "engine/Settings.h"

#include "engine/Log.h"
#include "tables/PropertyList.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace mirvo {
namespace {

std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    return text;
}

/// A name beside the damaged file that no earlier damage has taken.
std::filesystem::path setAsideName(const std::filesystem::path& file) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path candidate;
    for (int attempt = 0;; ++attempt) {
        candidate = file;
        // The suffix joins the file name directly: at second 1000, "a.plist" becomes
        // "a.plist.damaged-1000", and if that is taken, "a.plist.damaged-1000-1".
        candidate += fmt::format(".damaged-{}{}", stamp, attempt ? fmt::format("-{}", attempt) : std::string());
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
}

} // namespace

void Settings::open(const std::filesystem::path& file) {
    m_file = file;
    m_values.clear();
    m_setAside.reset();
    m_dirty = false;

    std::error_code error;
    // A missing file is the normal first start: m_file stays set, so the first flush after a
    // change writes there.
    if (!std::filesystem::exists(file, error)) {
        return;
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        log::error("The settings file {} is no file; changes will not be saved", file.string());
        // Forgetting the path turns saving off, so that flush() does not try to replace whatever
        // stands there, such as a folder.
        m_file.clear();
        return;
    }
    const auto text = readWhole(file);
    std::optional<Value> parsed;
    if (text) {
        parsed = parsePropertyList(*text);
    }
    // A file that cannot be read, does not parse or holds something other than a map at its root
    // counts as damaged and goes on below.
    if (parsed && parsed->isMap()) {
        m_values = parsed->asMap();
        return;
    }
    // The old values may still be saved by hand from the damaged file, so it is kept; the game starts afresh.
    const auto aside = setAsideName(file);
    std::filesystem::rename(file, aside, error);
    if (error) {
        // Moving failed, so writing would overwrite it: the settings of this run stay in memory only.
        log::error("The settings in {} cannot be read nor moved aside ({}); changes will not be saved", file.string(),
                   error.message());
        m_file.clear();
        return;
    }
    // Set only once the move has succeeded, so the host never reports a place where no file went.
    m_setAside = aside;
    log::error("The settings in {} were damaged; they were moved to {} and the game starts with new settings",
               file.string(), aside.string());
}

// Null tells a missing key apart from a stored false, 0 or empty text. The pointer leads into
// m_values, so it must not be kept across a removal or another open().
const Value* Settings::find(std::string_view key) const {
    const auto found = m_values.find(std::string(key));
    return found == m_values.end() ? nullptr : &found->second;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
    const Value* value = find(key);
    // The fallback serves only a missing key; a value stored as another type goes through asBool()
    // instead.
    return value ? value->asBool() : fallback;
}

int Settings::getInt(std::string_view key, int fallback) const {
    const Value* value = find(key);
    return value ? value->asInt() : fallback;
}

std::string Settings::getString(std::string_view key, const std::string& fallback) const {
    const Value* value = find(key);
    return value ? value->asString() : fallback;
}

bool Settings::contains(std::string_view key) const {
    return find(key) != nullptr;
}

void Settings::set(std::string_view key, Value value) {
    auto& slot = m_values[std::string(key)];
    // Setting the same number on every frame thus causes one write, not one a frame.
    if (slot == value) {
        return;
    }
    slot = std::move(value);
    m_dirty = true;
}

void Settings::setBool(std::string_view key, bool value) {
    set(key, Value(value));
}

void Settings::setInt(std::string_view key, int value) {
    set(key, Value(value));
}

void Settings::setString(std::string_view key, std::string value) {
    set(key, Value(std::move(value)));
}

void Settings::remove(std::string_view key) {
    // Removing a key that is not there changes nothing and asks for no write.
    if (m_values.erase(std::string(key)) > 0) {
        m_dirty = true;
    }
}

bool Settings::flush() {
    if (!m_dirty || m_file.empty()) {
        // With nothing to write this is a success; with changes but no file it is a failure.
        return !m_dirty;
    }
    if (!writePropertyListFile(Value(m_values), m_file)) {
        // Said once, not on every frame that tries again.
        if (!m_failing) {
            log::warning("The settings could not be written to {}", m_file.string());
        }
        m_failing = true;
        return false;
    }
    // Cleared after a success, so that a later run of failures is logged again.
    m_failing = false;
    m_dirty = false;
    return true;
}

} // namespace mirvo
