/*
 * Keeps one stream's unsent bytes as a queue of blocks, each charged either to a SendShare or to
 * the stream's own count. Write sends directly only while the queue is empty, so new bytes never
 * overtake queued ones, and appends what the socket refused. Flush, run when the socket is
 * writable, sends from the first block at m_offset. Sent moves that offset, refunds the charge and
 * drops a finished block. Clear, also run by the destructor, refunds what never went out.
 */
#include "network/Network_SendQueue.h"

#include "network/Network_SendShare.h"

#include <sys/socket.h>

#include <cerrno>

namespace Network {

namespace {

// Bytes the socket took (0 when full), or -1 when the stream failed.
long SendSome(int handle, const std::uint8_t* bytes, std::size_t count)
{
    for (;;) {
        const ssize_t r = send(handle, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r >= 0)
            return static_cast<long>(r);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

} // namespace

SendQueue::~SendQueue()
{
    Clear();
}

void SendQueue::Append(const std::uint8_t* bytes, std::size_t count, const std::shared_ptr<SendShare>& share)
{
    // An empty block would never be popped: Flush would find 0 bytes taken and report kPending
    // forever.
    if (count == 0)
        return;
    m_blocks.push_back(Block{std::vector<std::uint8_t>(bytes, bytes + count), share});
    m_bytes += count;
    if (share)
        share->Charge(count);
    else
        m_ownBytes += count;
}

void SendQueue::Sent(std::size_t count)
{
    m_offset += count;
    m_bytes -= count;
    Block& front = m_blocks.front();
    if (front.share)
        front.share->Refund(count);
    else
        m_ownBytes -= count;
    // Example: a 100-byte block with 60 sent, then Sent(40), reaches 100, is popped, and the
    // offset restarts at 0.
    if (m_offset == front.bytes.size()) {
        m_blocks.pop_front();
        m_offset = 0;
    }
}

SendQueue::Status SendQueue::Flush(int handle)
{
    while (!m_blocks.empty()) {
        const std::vector<std::uint8_t>& front = m_blocks.front().bytes;
        const long r = SendSome(handle, front.data() + m_offset, front.size() - m_offset);
        if (r < 0)
            return kFailed;
        if (r == 0)
            return kPending;
        Sent(static_cast<std::size_t>(r));
    }
    return kDrained;
}

SendQueue::Status SendQueue::Write(int handle, const std::uint8_t* bytes, std::size_t count, std::size_t& sent,
                                   const std::shared_ptr<SendShare>& share)
{
    sent = 0;
    if (m_blocks.empty()) {
        while (sent < count) {
            const long r = SendSome(handle, bytes + sent, count - sent);
            if (r < 0)
                return kFailed;
            if (r == 0)
                break;
            sent += static_cast<std::size_t>(r);
        }
    }
    Append(bytes + sent, count - sent, share);
    return m_bytes == 0 ? kDrained : kPending;
}

void SendQueue::Clear()
{
    // What never goes out is no longer anyone's charge.
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const Block& b = m_blocks[i];
        if (b.share)
            b.share->Refund(b.bytes.size() - (i == 0 ? m_offset : 0));
    }
    m_blocks.clear();
    m_offset = 0;
    m_bytes = 0;
    m_ownBytes = 0;
}

} // namespace Network
