#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Network {

class SendShare;

// The bytes waiting to go out on one stream, in order. Writes never block:
// what the socket does not take stays queued for the I/O thread. Queued bytes
// written for another party are charged to its share until they go out or
// the queue is cleared; the rest are the stream's own.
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
    ~SendQueue();
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;

    void Append(const std::uint8_t* bytes, std::size_t count, const std::shared_ptr<SendShare>& share = nullptr);
    // Sends as much as the socket takes now.
    Status Flush(int handle);
    // Sends `bytes` directly when nothing waits, queuing whatever the socket
    // does not take; `sent` is what went out at once.
    Status Write(int handle, const std::uint8_t* bytes, std::size_t count, std::size_t& sent,
                 const std::shared_ptr<SendShare>& share = nullptr);

    std::size_t GetBytes() const { return m_bytes; }
    // Queued bytes charged to no share.
    std::size_t GetOwnBytes() const { return m_ownBytes; }
    bool IsEmpty() const { return m_bytes == 0; }
    void Clear();

private:
    struct Block {
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<SendShare> share;
    };
    // The first block's bytes went out up to m_offset.
    void Sent(std::size_t count);

    std::deque<Block> m_blocks;
    // Bytes of the first block already sent.
    std::size_t m_offset = 0;
    std::size_t m_bytes = 0;
    std::size_t m_ownBytes = 0;
};

} // namespace Network
