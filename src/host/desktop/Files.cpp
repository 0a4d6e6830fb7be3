/*
 * Reads whole files and replaces them in one step, so that a reader of the target finds either the
 * old content or the new. The order in writePrivateFile carries this: fill the temporary file,
 * sync it, rename it, then sync the folder.
 */
#include "host/desktop/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace mirvo::desktop {

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool writePrivateFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temporary = file;
    temporary += ".partial";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return false;
    }
    // The mode given to open() is narrowed by the umask only; a file left by an earlier attempt keeps its own.
    bool written = ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A short write goes on from where it stopped: 60 of 100 bytes leave 40 for the next pass.
        // A count of 0 is a failure, so the loop cannot spin.
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    // The calls stand before the && so that the descriptor is closed even after a failed write.
    written = ::fsync(descriptor) == 0 && written;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is made durable by syncing the folder.
    const int folder = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace mirvo::desktop
