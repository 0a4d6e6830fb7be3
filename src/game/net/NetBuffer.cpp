/*
 * Appends bytes at a writer index, grows the storage by doubling, and hands the content out as a
 * view or a copy until clear makes the storage ready for reuse.
 */
#include "game/net/NetBuffer.h"

#include <algorithm>

namespace mirvo {

NetBuffer::NetBuffer(std::string_view bytes)
    : m_storage(bytes.begin(), bytes.end()), m_writerIndex(bytes.size()), m_contentSize(bytes.size()) {}

void NetBuffer::writeData(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    // Starts from at least 1, because a buffer built from no bytes has no storage and doubling 0
    // would never end. Writing 1100 bytes into a fresh buffer goes 512, 1024, 2048.
    std::size_t storage = std::max<std::size_t>(m_storage.size(), 1);
    while (m_writerIndex + bytes.size() > storage) {
        storage *= 2;
    }
    m_storage.resize(storage);
    std::ranges::copy(bytes, m_storage.begin() + static_cast<std::ptrdiff_t>(m_writerIndex));
    m_writerIndex += bytes.size();
    m_contentSize = std::max(m_contentSize, m_writerIndex);
}

std::unique_ptr<NetBuffer> NetBuffer::copy() const {
    return empty() ? nullptr : std::make_unique<NetBuffer>(data());
}

void NetBuffer::clear() {
    m_writerIndex = m_readerIndex = m_contentSize = 0;
    std::ranges::fill(m_storage, '\0');
}

std::string NetBuffer::readWholeData() {
    m_readerIndex = m_contentSize;
    return std::string(data());
}

} // namespace mirvo
