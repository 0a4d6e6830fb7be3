/*
 * Serves reads of a regular file from a bounded set of 4096-byte blocks held in memory. A read is
 * clipped to the size taken at opening; a large one then goes straight to the file, while a small
 * one is put together block by block. A block that is not held takes a new slot until the limit is
 * reached, then the slot used longest ago. Lookups change the slots and counters without a lock,
 * so callers on several threads must take turns.
 */
#include "engine/sdl/BlockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mirvo {
namespace {

/// Reads past this size go to the file at once, rather than through the kept blocks they would push out.
constexpr std::size_t kDirectReadBytes = 16 * BlockFile::kBlockBytes;

/// The whole range from the file, unless it ends or fails first: the bytes read.
std::size_t readAt(int descriptor, std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = pread(descriptor, out + done, count - done, static_cast<off_t>(offset + done));
        // A signal can interrupt the call before any byte arrives; that is no failure, so the same
        // range is asked for again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace

std::shared_ptr<BlockFile> BlockFile::open(const std::filesystem::path& path, std::size_t blocksKept) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    // A directory can also be opened read-only, but only a regular file's st_size gives the length
    // that every later read is clipped to.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    // At least one slot is allowed, since the search for the oldest slot needs one to find.
    return std::shared_ptr<BlockFile>(
        new BlockFile(descriptor, static_cast<std::uint64_t>(status.st_size), std::max<std::size_t>(1, blocksKept)));
}

BlockFile::BlockFile(int descriptor, std::uint64_t size, std::size_t blocksKept)
    : m_descriptor(descriptor), m_size(size), m_blocksKept(blocksKept) {}

BlockFile::~BlockFile() {
    ::close(m_descriptor);
}

// The pointer holds only until the next call, which may refill the slot or move all slots as the
// vector grows.
const BlockFile::Slot* BlockFile::slot(std::uint64_t block) {
    ++m_uses;
    if (auto found = m_slotOf.find(block); found != m_slotOf.end()) {
        Slot& kept = m_slots[found->second];
        kept.lastUse = m_uses;
        return &kept;
    }
    std::size_t index = m_slots.size();
    if (m_slots.size() < m_blocksKept) {
        m_slots.emplace_back().bytes.resize(kBlockBytes);
    } else {
        index = static_cast<std::size_t>(
            std::min_element(m_slots.begin(), m_slots.end(),
                             [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; }) -
            m_slots.begin());
        // The old entry must go before the refill, or a lookup of that block would find another
        // block's bytes.
        m_slotOf.erase(m_slots[index].block);
    }
    Slot& fresh = m_slots[index];
    const std::uint64_t start = block * kBlockBytes;
    // The last block is usually short: in a file of 10000 bytes block 2 starts at 8192 and has
    // 1808. The block must start inside the file, or the subtraction would wrap around.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, m_size - start));
    fresh.length = readAt(m_descriptor, start, fresh.bytes.data(), wanted);
    ++m_blocksRead;
    if (fresh.length < wanted) {
        // Kept as an empty slot, used first, so that a failed read is tried again next time.
        fresh.lastUse = 0;
        return nullptr;
    }
    fresh.block = block;
    fresh.lastUse = m_uses;
    m_slotOf[block] = index;
    return &fresh;
}

std::size_t BlockFile::read(std::uint64_t offset, void* out, std::size_t count) {
    if (offset >= m_size) {
        return 0;
    }
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - offset));
    auto* into = static_cast<std::uint8_t*>(out);
    if (count >= kDirectReadBytes) {
        return readAt(m_descriptor, offset, into, count);
    }
    std::size_t done = 0;
    // A range may cross blocks: 200 bytes from offset 4000 are 96 from block 0 and 104 from block
    // 1.
    while (done < count) {
        const std::uint64_t at = offset + done;
        const Slot* kept = slot(at / kBlockBytes);
        const auto within = static_cast<std::size_t>(at % kBlockBytes);
        if (!kept || within >= kept->length) {
            break;
        }
        const std::size_t part = std::min(count - done, kept->length - within);
        std::memcpy(into + done, kept->bytes.data() + within, part);
        done += part;
    }
    return done;
}

} // namespace mirvo
