#ifndef QUILL_CORE_BYTEBUFFER_H
#define QUILL_CORE_BYTEBUFFER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Core {

// Growable byte array with a read position.
class ByteBuffer {
public:
    ByteBuffer() : m_readPosition(0) {}
    ByteBuffer(const void* bytes, std::size_t count);

    std::size_t GetSize() const { return m_bytes.size(); }
    // Address of the first byte; null when the buffer is empty.
    const unsigned char* GetData() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    unsigned char* GetData() { return m_bytes.empty() ? nullptr : m_bytes.data(); }

    std::uint32_t GetReadPosition() const { return m_readPosition; }
    std::size_t GetRemaining() const { return m_bytes.size() - m_readPosition; }

    void Append(const void* bytes, std::size_t count);
    // Copies `count` bytes from the read position and advances it; false
    // (nothing copied) when fewer bytes remain.
    bool Take(void* destination, std::size_t count);

private:
    std::uint32_t m_readPosition;
    std::vector<unsigned char> m_bytes;
};

} // namespace Core

#endif
