#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Network {

// The bytes waiting to go out on one stream, in order. Writes never block:
// what the socket does not take stays queued for the I/O thread.
class SendQueue {
public:
    enum Status {
        // Everything queued went out.
        kDrained = 0,
        // The socket is full; bytes remain.
        kPending = 1,
        // The stream failed; what remains will never go.
        kFailed = 2,
    };

    SendQueue() = default;
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;

    void Append(const std::uint8_t* bytes, std::size_t count);
    // Sends as much as the socket takes now.
    Status Flush(int handle);
    // Sends `bytes` directly when nothing waits, queuing whatever the socket
    // does not take; `sent` is what went out at once.
    Status Write(int handle, const std::uint8_t* bytes, std::size_t count, std::size_t& sent);

    std::size_t GetBytes() const { return m_bytes; }
    bool IsEmpty() const { return m_bytes == 0; }
    void Clear();

private:
    std::deque<std::vector<std::uint8_t>> m_blocks;
    // Bytes of the first block already sent.
    std::size_t m_offset = 0;
    std::size_t m_bytes = 0;
};

} // namespace Network
