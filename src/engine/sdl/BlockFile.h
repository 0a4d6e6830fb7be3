#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mirvo {

/// A file read through a store of its most recently read blocks. A font reads its outlines as many small
/// records at scattered places; through a buffered file each of them cost a seek and a read of the system, where
/// here most come from a block already read. The file is not expected to change while it is open.
class BlockFile {
public:
    static constexpr std::size_t kBlockBytes = 4096;

    /// Null when the file cannot be opened.
    static std::shared_ptr<BlockFile> open(const std::filesystem::path& path, std::size_t blocksKept);
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    std::uint64_t size() const { return m_size; }
    /// Copies up to `count` bytes from `offset`: fewer past the end or where the file fails to read.
    std::size_t read(std::uint64_t offset, void* out, std::size_t count);
    /// Blocks read from the system so far, for the tests of what is kept.
    std::size_t blocksRead() const { return m_blocksRead; }

private:
    BlockFile(int descriptor, std::uint64_t size, std::size_t blocksKept);

    struct Slot {
        std::uint64_t block = 0;
        std::uint64_t lastUse = 0;
        std::size_t length = 0; ///< bytes of the block that the file has
        std::vector<std::uint8_t> bytes;
    };
    /// The slot holding the block, read into the least recently used slot when it is not kept; null on a failed
    /// read.
    const Slot* slot(std::uint64_t block);

    int m_descriptor;
    std::uint64_t m_size;
    std::size_t m_blocksKept;
    std::vector<Slot> m_slots;
    std::unordered_map<std::uint64_t, std::size_t> m_slotOf; ///< by block
    std::uint64_t m_uses = 0;
    std::size_t m_blocksRead = 0;
};

} // namespace mirvo
