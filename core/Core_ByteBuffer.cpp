/*
 * Appends raw bytes to a growing vector and hands them back in order through a forward-only read
 * position.
 */
#include "core/Core_ByteBuffer.h"

#include <cstring>

namespace Core {

ByteBuffer::ByteBuffer(const void* bytes, std::size_t count) : m_readPosition(0)
{
    Append(bytes, count);
}

void ByteBuffer::Append(const void* bytes, std::size_t count)
{
    if (count == 0 || !bytes)
        return;
    const unsigned char* first = static_cast<const unsigned char*>(bytes);
    m_bytes.insert(m_bytes.end(), first, first + count);
}

bool ByteBuffer::Take(void* destination, std::size_t count)
{
    // A short read copies nothing and leaves the position unchanged.
    if (count > GetRemaining())
        return false;
    // A zero count skips memcpy, whose pointers must be valid even then, and an empty vector's
    // data may be null.
    if (count) {
        std::memcpy(destination, m_bytes.data() + m_readPosition, count);
        m_readPosition += static_cast<std::uint32_t>(count);
    }
    return true;
}

} // namespace Core
