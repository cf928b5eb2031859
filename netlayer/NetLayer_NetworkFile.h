#pragma once
#include "core/Core_MemoryFile.h"

#include <cstddef>
#include <cstdint>

namespace Quillworks {

class GameObject;

// The memory file that carries object payloads (creation, sync and snapshot
// messages). Built empty to write a payload, or over received bytes to read
// one; reads are bounded by the bytes received.
class NetworkFile : public Core::MemoryFile {
public:
    NetworkFile() {}
    // Copies the bytes and reads from the start.
    NetworkFile(const void* bytes, std::size_t count) : Core::MemoryFile(bytes, count) {}

    // Only game objects come back: a payload naming any other registered
    // class yields null and fails the file.
    Core::Object* ReadObject() override;
    // Null writes one byte 0; otherwise 1, the class name and the object's
    // creation record. Every write writes the whole object.
    void WriteNetworkObject(GameObject* object);

    std::size_t GetWrittenSize() const { return GetBuffer().GetSize(); }
    const std::uint8_t* GetWrittenBytes() const { return GetBuffer().GetData(); }
};

} // namespace Quillworks
