/*
 * Resolves file names against a writable folder and an assets folder, and reads and writes whole
 * files. Reads go through fullPath, which gives an empty path when nothing matches; writes go
 * through writeTarget, which never points a relative name at the assets folder. The mutex guards
 * only the two folder paths, not the files themselves.
 */
#include "engine/FileUtils.h"

#include "tables/PropertyList.h"
#include "tables/Resources.h"

#include "engine/Log.h"
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace mirvo {

namespace fs = std::filesystem;

FileUtils::FileUtils() : m_assets(bakedAssetsDirectory()) {}

void FileUtils::setWritablePath(const fs::path& folder) {
    std::error_code error;
    // A failure to create the folder is not reported here; the path is stored regardless, and
    // later writes return false.
    fs::create_directories(folder, error);
    const std::lock_guard lock(m_guard);
    m_writable = folder;
}

fs::path FileUtils::writablePath() const {
    const std::lock_guard lock(m_guard);
    // Returns a copy made under the lock; a reference would be read after the lock is released.
    return m_writable;
}

void FileUtils::setAssetsPath(const fs::path& folder) {
    const std::lock_guard lock(m_guard);
    m_assets = folder;
}

fs::path FileUtils::assetsPath() const {
    const std::lock_guard lock(m_guard);
    return m_assets;
}

fs::path FileUtils::fullPath(std::string_view name) const {
    if (name.empty()) {
        return {};
    }
    std::error_code error;
    const fs::path given(name);
    if (given.is_absolute()) {
        // The error_code overload reports trouble as "not a file" instead of throwing. Folders do
        // not count as found.
        return fs::is_regular_file(given, error) ? given : fs::path();
    }
    fs::path folders[2];
    {
        // Both paths are copied under the lock so that the slower disk checks run without holding
        // it.
        const std::lock_guard lock(m_guard);
        folders[0] = m_writable;
        folders[1] = m_assets;
    }
    for (const auto& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        fs::path candidate = folder / given;
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::exists(std::string_view name) const {
    return !fullPath(name).empty();
}

std::optional<std::vector<std::byte>> FileUtils::readBytes(std::string_view name) const {
    const fs::path path = fullPath(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    in.seekg(0);
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    // A read that comes up short fails as a whole, so callers never get part of a file. An empty
    // file succeeds with an empty vector.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
    auto bytes = readBytes(name);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

fs::path FileUtils::writeTarget(std::string_view name) const {
    const fs::path given(name);
    return given.is_absolute() ? given : writablePath() / given;
}

bool FileUtils::writeText(std::string_view name, std::string_view text) const {
    const fs::path target = writeTarget(name);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    // The temporary file sits beside the target, as in "save.txt.tmp", so the rename stays within
    // one folder and a failed write leaves the old file untouched.
    const fs::path temporary = fs::path(target).concat(".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // flush brings out errors still hidden in the buffer before the old file is replaced. The
        // enclosing block then closes the stream ahead of the rename.
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            fs::remove(temporary, error);
            log::error("cannot write {}", target.string());
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        log::error("cannot replace {}", target.string());
        return false;
    }
    return true;
}

ValueMap FileUtils::readDictionary(std::string_view name) const {
    const auto text = readText(name);
    if (!text) {
        return {};
    }
    auto value = parsePropertyList(*text);
    return value ? value->asMap() : ValueMap();
}

bool FileUtils::writeDictionary(const ValueMap& dictionary, std::string_view name) const {
    // Resolves the name as writeText does, so a relative name written here is the first match for
    // readDictionary.
    return writePropertyListFile(Value(dictionary), writeTarget(name));
}

} // namespace mirvo
