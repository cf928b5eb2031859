/*
 * Cuts a byte stream into length-framed messages: Receive pulls bytes from a socket without
 * blocking and hands each chunk to Append, which copies every complete message into its own buffer
 * from NetworkEvent and keeps only the unfinished tail in m_bytes. Between calls m_bytes always
 * begins at a message boundary, which lets BytesFor size the next read so that no more than the
 * wanted number of messages leave the socket. A bad header or a failed allocation drops all held
 * bytes, so the stream cannot be resynchronised afterwards.
 */
#include "network/Network_StreamReceiveBuffer.h"

#include "network/Network_NetworkEvent.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Network {

namespace {

// One read takes at most this much; a pass reads at most kReadBudget.
constexpr std::size_t kChunk = 64 * 1024;
// With one 64 KiB read per loop, a single Receive call makes at most four reads before it returns.
constexpr std::size_t kReadBudget = 4 * kChunk;

} // namespace

StreamReceiveBuffer::StreamReceiveBuffer(int maxMessageLength) : m_maxLength(maxMessageLength)
{
}

void StreamReceiveBuffer::Clear()
{
    m_bytes.clear();
    // Asks the vector to release its capacity as well, so one large message does not keep its
    // storage after a reset.
    m_bytes.shrink_to_fit();
}

StreamReceiveBuffer::Status StreamReceiveBuffer::Append(const std::uint8_t* data, std::size_t count,
                                                        std::vector<std::uint8_t*>& out)
{
    if (count)
        m_bytes.insert(m_bytes.end(), data, data + count);
    // Scans from the front of the held bytes; position counts bytes already cut into messages.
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
        // A header is valid but its message is not all here yet, so it waits for more bytes.
        if (size - position < static_cast<std::size_t>(total))
            break;
        std::uint8_t* message = NetworkEvent::AllocateMessageBuffer(static_cast<std::size_t>(total));
        if (!message) {
            status = kMalformed;
            break;
        }
        std::memcpy(message, m_bytes.data() + position, static_cast<std::size_t>(total));
        out.push_back(message);
        // Example: holding 55 bytes with messages of 20 and 30 cuts two messages, stops with
        // position 50, and keeps 5 bytes.
        position += static_cast<std::size_t>(total);
    }
    // On any failure every held byte is dropped, including any tail after the messages already
    // cut.
    if (status != kOpen) {
        Clear();
        return status;
    }
    // Removing the consumed prefix keeps held bytes starting at a message boundary, which BytesFor
    // relies on.
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(position));
    return kOpen;
}

std::size_t StreamReceiveBuffer::BytesFor(std::size_t messages) const
{
    // The message begun needs the rest of its header or of its length (held
    // bytes always begin a message whose header passed); each further one
    // takes at least a header.
    const std::size_t held = m_bytes.size();
    const std::size_t header = static_cast<std::size_t>(kMessageHeaderSize);
    const std::size_t first =
        held >= header ? static_cast<std::size_t>(NetworkEvent::ReadHeaderLength(m_bytes.data())) - held : header - held;
    return first + (messages - 1) * header;
}

StreamReceiveBuffer::Status StreamReceiveBuffer::Receive(int handle, std::vector<std::uint8_t*>& out,
                                                         std::size_t maxMessages, std::size_t maxBytes)
{
    std::uint8_t chunk[kChunk];
    std::size_t taken = 0;
    const std::size_t before = out.size();
    // maxBytes can only lower the per-call read limit, never raise it.
    const std::size_t budget = std::min(kReadBudget, maxBytes);
    while (taken < budget && out.size() - before < maxMessages) {
        const std::size_t left = maxMessages - (out.size() - before);
        std::size_t want = std::min(kChunk, budget - taken);
        // Only when fewer than kChunk messages remain can the byte bound be smaller than a chunk,
        // so BytesFor is consulted just then.
        if (left < kChunk)
            want = std::min(want, BytesFor(left));
        const ssize_t r = recv(handle, chunk, want, MSG_DONTWAIT);
        if (r == 0)
            return kEnded;
        if (r < 0) {
            // An interrupted call is retried without counting against the budget.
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
        // A short read means the socket held no more, so another recv would only report EAGAIN.
        if (static_cast<std::size_t>(r) < want)
            return kOpen;
    }
    return kOpen;
}

} // namespace Network
