#include "network/Network_StreamReceiveBuffer.h"

#include "network/Network_NetworkEvent.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace Network {

namespace {

// One read takes at most this much; a pass reads at most kReadBudget.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kReadBudget = 4 * kChunk;

} // namespace

StreamReceiveBuffer::StreamReceiveBuffer(int maxMessageLength) : m_maxLength(maxMessageLength)
{
}

void StreamReceiveBuffer::Clear()
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

StreamReceiveBuffer::Status StreamReceiveBuffer::Append(const std::uint8_t* data, std::size_t count,
                                                        std::vector<std::uint8_t*>& out)
{
    if (count)
        m_bytes.insert(m_bytes.end(), data, data + count);
    std::size_t position = 0;
    const std::size_t size = m_bytes.size();
    Status status = kOpen;
    while (size - position >= static_cast<std::size_t>(kMessageHeaderSize)) {
        const std::int32_t total = NetworkEvent::ReadHeaderLength(m_bytes.data() + position);
        // A length below the header would never advance; a huge one would
        // make a peer decide how much we allocate.
        if (total < kMessageHeaderSize || total > m_maxLength) {
            status = kMalformed;
            break;
        }
        if (size - position < static_cast<std::size_t>(total))
            break;
        std::uint8_t* message = NetworkEvent::AllocateMessageBuffer(static_cast<std::size_t>(total));
        if (!message) {
            status = kMalformed;
            break;
        }
        std::memcpy(message, m_bytes.data() + position, static_cast<std::size_t>(total));
        out.push_back(message);
        position += static_cast<std::size_t>(total);
    }
    if (status != kOpen) {
        Clear();
        return status;
    }
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(position));
    return kOpen;
}

StreamReceiveBuffer::Status StreamReceiveBuffer::Receive(int handle, std::vector<std::uint8_t*>& out)
{
    std::uint8_t chunk[kChunk];
    std::size_t taken = 0;
    while (taken < kReadBudget) {
        const ssize_t r = recv(handle, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (r == 0)
            return kEnded;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return kOpen;
            if (errno == ECONNRESET || errno == ECONNABORTED || errno == ETIMEDOUT ||
                errno == ENOTCONN || errno == EPIPE || errno == EBADF || errno == ENOTSOCK)
                return kEnded;
            return kOpen;
        }
        const Status status = Append(chunk, static_cast<std::size_t>(r), out);
        if (status != kOpen)
            return status;
        taken += static_cast<std::size_t>(r);
        if (static_cast<std::size_t>(r) < sizeof(chunk))
            return kOpen;
    }
    return kOpen;
}

} // namespace Network
