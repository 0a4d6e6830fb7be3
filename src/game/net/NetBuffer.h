#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirvo {

/// A growable byte store that carries the bytes of one frame to a connection, and the bytes of one read
/// from it. It starts at 512 bytes and doubles as it fills.
class NetBuffer {
public:
    static constexpr std::size_t kInitialStorage = 512;

    NetBuffer() : m_storage(kInitialStorage) {}
    /// Holds a copy of exactly these bytes.
    explicit NetBuffer(std::string_view bytes);

    /// Appends the bytes at the writer index.
    void writeData(std::string_view bytes);
    /// A new buffer over the content, sized to it; null when the content is empty.
    std::unique_ptr<NetBuffer> copy() const;
    /// Empties the buffer and zeroes its storage, which keeps its size.
    void clear();
    /// A copy of the whole content; the reader index moves to its end.
    std::string readWholeData();
    void moveReaderIndexToFront() { m_readerIndex = 0; }

    std::size_t length() const { return m_contentSize; }
    bool empty() const { return m_contentSize == 0; }
    std::size_t getWriterIndex() const { return m_writerIndex; }
    std::size_t getReaderIndex() const { return m_readerIndex; }
    std::size_t storageSize() const { return m_storage.size(); }
    /// The content, read in place.
    std::string_view data() const { return {m_storage.data(), m_contentSize}; }

private:
    std::vector<char> m_storage;
    std::size_t m_writerIndex = 0;
    std::size_t m_readerIndex = 0;
    std::size_t m_contentSize = 0;
};

} // namespace mirvo
