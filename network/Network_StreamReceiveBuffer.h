#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Network {

// Reassembles framed messages from the bytes of one stream. Each complete
// message is copied into a buffer of its own (NetworkEvent's message buffer);
// bytes of a message not yet complete stay until the rest arrives.
class StreamReceiveBuffer {
public:
    enum Status {
        kOpen = 0,
        // The peer closed the stream or it was reset.
        kEnded = 1,
        // A header announced fewer than 8 or more than the maximum bytes.
        kMalformed = 2,
    };

    explicit StreamReceiveBuffer(int maxMessageLength = 4 * 1024 * 1024);
    StreamReceiveBuffer(const StreamReceiveBuffer&) = delete;
    StreamReceiveBuffer& operator=(const StreamReceiveBuffer&) = delete;

    void SetMaxMessageLength(int length) { m_maxLength = length; }
    int GetMaxMessageLength() const { return m_maxLength; }

    // Adds bytes and appends every message they complete to out, in order.
    // On kMalformed the held bytes are dropped; messages cut before the bad
    // header are still in out.
    Status Append(const std::uint8_t* data, std::size_t count, std::vector<std::uint8_t*>& out);
    // Reads what the socket holds, without blocking, and cuts it as Append;
    // reads no more than maxBytes, nor more than completes maxMessages
    // messages, leaving the rest in the socket.
    Status Receive(int handle, std::vector<std::uint8_t*>& out, std::size_t maxMessages = SIZE_MAX,
                   std::size_t maxBytes = SIZE_MAX);

    // Bytes held of a message not yet complete.
    std::size_t GetPendingBytes() const { return m_bytes.size(); }
    bool IsInsideMessage() const { return !m_bytes.empty(); }
    void Clear();

private:
    // Bytes that complete at most `messages` (at least 1) messages.
    std::size_t BytesFor(std::size_t messages) const;

    std::vector<std::uint8_t> m_bytes;
    int m_maxLength;
};

} // namespace Network

using Network::StreamReceiveBuffer;
