#include "network/Network_SendQueue.h"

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

void SendQueue::Append(const std::uint8_t* bytes, std::size_t count)
{
    if (count == 0)
        return;
    m_blocks.emplace_back(bytes, bytes + count);
    m_bytes += count;
}

SendQueue::Status SendQueue::Flush(int handle)
{
    while (!m_blocks.empty()) {
        std::vector<std::uint8_t>& front = m_blocks.front();
        const long r = SendSome(handle, front.data() + m_offset, front.size() - m_offset);
        if (r < 0)
            return kFailed;
        if (r == 0)
            return kPending;
        m_offset += static_cast<std::size_t>(r);
        m_bytes -= static_cast<std::size_t>(r);
        if (m_offset == front.size()) {
            m_blocks.pop_front();
            m_offset = 0;
        }
    }
    return kDrained;
}

SendQueue::Status SendQueue::Write(int handle, const std::uint8_t* bytes, std::size_t count, std::size_t& sent)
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
    Append(bytes + sent, count - sent);
    return m_bytes == 0 ? kDrained : kPending;
}

void SendQueue::Clear()
{
    m_blocks.clear();
    m_offset = 0;
    m_bytes = 0;
}

} // namespace Network
