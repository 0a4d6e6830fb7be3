#include "host/desktop/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <system_error>
#include <utility>

namespace mirvo::desktop {

std::optional<Profile> Profile::open(const std::filesystem::path& folder, std::string& error, bool* inUse) {
    std::error_code failure;
    const bool created = std::filesystem::create_directories(folder, failure);
    if (failure || !std::filesystem::is_directory(folder)) {
        error = fmt::format("Cannot use {} for the game's data: {}", folder.string(),
                            failure ? failure.message() : "not a folder");
        return std::nullopt;
    }
    // The profile holds passwords and settings: only its owner may look inside. A folder that was there before
    // keeps the access its owner gave it.
    if (created) {
        ::chmod(folder.c_str(), S_IRWXU);
    }
    const auto lockFile = folder / "lock";
    const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (lock < 0) {
        error = fmt::format("Cannot open {}: {}", lockFile.string(), std::strerror(errno));
        return std::nullopt;
    }
    // The lock ends with the process, however it ends, so a crash never leaves the profile locked.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(lock);
        error = reason == EWOULDBLOCK ? fmt::format("Mirvo is already running with the data in {}", folder.string())
                                      : fmt::format("Cannot lock {}: {}", lockFile.string(), std::strerror(reason));
        if (inUse) {
            *inUse = reason == EWOULDBLOCK;
        }
        return std::nullopt;
    }
    return Profile(folder, lock);
}

Profile::Profile(Profile&& other) noexcept : m_folder(std::move(other.m_folder)), m_lock(other.m_lock) {
    other.m_lock = -1;
}

Profile& Profile::operator=(Profile&& other) noexcept {
    if (this != &other) {
        if (m_lock >= 0) {
            ::close(m_lock);
        }
        m_folder = std::move(other.m_folder);
        m_lock = std::exchange(other.m_lock, -1);
    }
    return *this;
}

Profile::~Profile() {
    if (m_lock >= 0) {
        ::close(m_lock);
    }
}

} // namespace mirvo::desktop
