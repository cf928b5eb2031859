/*
 * Puts File on top of a ByteBuffer: writes append to it and reads take from it. Once the file has
 * failed it reports nothing left, and every read yields zeros.
 */
#include "core/Core_MemoryFile.h"

#include <cstring>

namespace Core {

void MemoryFile::Write(const void* bytes, std::size_t length) { m_buffer.Append(bytes, length); }

bool MemoryFile::Read(void* destination, std::size_t length)
{
    if (length == 0)
        return !Failed();
    // A failed file refuses even reads that would fit, so bytes past a failure are never used.
    if (Failed() || !m_buffer.Take(destination, length)) {
        std::memset(destination, 0, length);
        SetFailed();
        return false;
    }
    return true;
}

std::uint64_t MemoryFile::GetRemaining() const { return Failed() ? 0 : m_buffer.GetRemaining(); }

} // namespace Core
