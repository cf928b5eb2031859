#ifndef QUILL_CORE_MEMORYFILE_H
#define QUILL_CORE_MEMORYFILE_H

#include "core/Core_ByteBuffer.h"
#include "core/Core_File.h"

namespace Core {

// A File over an in-memory byte buffer: writes append, reads copy from the
// read position. Reads past the end fail (the bytes may come from a peer).
class MemoryFile : public File {
public:
    MemoryFile() {}
    MemoryFile(const void* bytes, std::size_t count) : m_buffer(bytes, count) {}

    void Write(const void* bytes, std::size_t length) override;
    bool Read(void* destination, std::size_t length) override;
    std::uint64_t GetRemaining() const override;

    const ByteBuffer& GetBuffer() const { return m_buffer; }
    ByteBuffer& GetBuffer() { return m_buffer; }

private:
    ByteBuffer m_buffer;
};

} // namespace Core

#endif
