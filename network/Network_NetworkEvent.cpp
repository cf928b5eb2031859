/*
 * Each message buffer is a single malloc block: an 8-byte header with type then total length, each
 * a 4-byte int copied in host order, followed by the payload. BuildMessage allocates and fills
 * such a block. SetMessage points an event at one and derives the payload pointer and length from
 * the header. FreeMessage releases the block, while ForgetMessage only drops the pointers. Since
 * freeing uses free, buffers must come from AllocateMessageBuffer.
 */
#include "network/Network_NetworkEvent.h"

#include <cstdlib>
#include <cstring>

namespace Network {

// Header words are little-endian on the wire, the host order of the platform.
static_assert(sizeof(std::int32_t) == 4, "32-bit header words");

void NetworkEvent::SetMessage(std::uint8_t* buffer)
{
    message = buffer;
    if (!buffer) {
        ForgetMessage();
        return;
    }
    messageLength = ReadHeaderLength(buffer);
    messageType = ReadHeaderType(buffer);
    payload = buffer + kMessageHeaderSize;
    // The payload is the total minus the header: a header total of 20 gives 12 payload bytes
    // starting at buffer + 8.
    payloadLength = messageLength - kMessageHeaderSize;
}

void NetworkEvent::FreeMessage()
{
    FreeMessageBuffer(message);
    ForgetMessage();
}

void NetworkEvent::ForgetMessage()
{
    message = nullptr;
    messageLength = 0;
    payload = nullptr;
    payloadLength = 0;
}

std::uint8_t* NetworkEvent::AllocateMessageBuffer(std::size_t totalLength)
{
    // A zero-length request still allocates one byte instead of calling malloc(0).
    return static_cast<std::uint8_t*>(std::malloc(totalLength ? totalLength : 1));
}

std::uint8_t* NetworkEvent::BuildMessage(int type, const void* data, int length)
{
    // The total is stored as int32, so lengths above 0x7fffffff minus 8 are rejected. The largest
    // accepted length, 0x7ffffff7, gives a total of 0x7fffffff.
    if (length < 0 || length > 0x7fffffff - kMessageHeaderSize)
        return nullptr;
    std::uint8_t* buffer = AllocateMessageBuffer(static_cast<std::size_t>(length) + kMessageHeaderSize);
    if (!buffer)
        return nullptr;
    WriteHeader(buffer, type, length + kMessageHeaderSize);
    // With null data the payload is zero-filled. A length of 0 produces a header-only message.
    if (length > 0 && data)
        std::memcpy(buffer + kMessageHeaderSize, data, static_cast<std::size_t>(length));
    else if (length > 0)
        std::memset(buffer + kMessageHeaderSize, 0, static_cast<std::size_t>(length));
    return buffer;
}

void NetworkEvent::FreeMessageBuffer(std::uint8_t* buffer)
{
    std::free(buffer);
}

std::int32_t NetworkEvent::ReadHeaderType(const std::uint8_t* buffer)
{
    std::int32_t value;
    // Copies through memcpy so the 4-byte word can be read at any alignment; the type is at offset
    // 0 and the length at offset 4.
    std::memcpy(&value, buffer, 4);
    return value;
}

std::int32_t NetworkEvent::ReadHeaderLength(const std::uint8_t* buffer)
{
    std::int32_t value;
    std::memcpy(&value, buffer + 4, 4);
    return value;
}

void NetworkEvent::WriteHeader(std::uint8_t* buffer, std::int32_t type, std::int32_t total)
{
    std::memcpy(buffer, &type, 4);
    std::memcpy(buffer + 4, &total, 4);
}

} // namespace Network
