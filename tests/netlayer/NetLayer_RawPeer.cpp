/*
 * Drives a test peer over loopback sockets. Messages go out with an 8-byte header of type and
 * total length, written in host byte order, and come back as Frame records. Connect or one of the
 * datagram openers sets up the sockets, and the Send calls write framed or arbitrary bytes. Poll
 * must be called to move whatever the sockets hold into the received list that Take, Count and
 * Received read. Stream bytes collect in a pending buffer until a whole frame is there, while each
 * datagram is one frame that carries its sender. PumpUntil repeats a step and a check under both a
 * pass limit and a wall-clock limit.
 */
#include "NetLayer_RawPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstring>

namespace NetTest {

// The total counts the header too: a 3-byte payload gives 11 bytes and a total of 11, and an empty
// payload gives a total of 8. Both fields are copied in host byte order, which is how Poll reads
// them back.
std::vector<std::uint8_t> Framed(std::int32_t type, const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> bytes(8 + payload.size());
    const std::int32_t total = static_cast<std::int32_t>(bytes.size());
    std::memcpy(bytes.data(), &type, 4);
    std::memcpy(bytes.data() + 4, &total, 4);
    // The copy is skipped for an empty payload, where data() may be null.
    if (!payload.empty())
        std::memcpy(bytes.data() + 8, payload.data(), payload.size());
    return bytes;
}

sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Minus one marks a socket as not open; the destructor and CloseStream test for it.
RawPeer::RawPeer() : m_stream(-1), m_datagram(-1), m_local(), m_streamClosed(false) {}

RawPeer::~RawPeer()
{
    CloseStream();
    if (m_datagram >= 0)
        close(m_datagram);
}

// Resetting the descriptor stops a second call, or the destructor, from closing it again.
// m_streamClosed and the pending bytes are left as they were.
void RawPeer::CloseStream()
{
    if (m_stream >= 0)
        close(m_stream);
    m_stream = -1;
}

// Each attempt makes a fresh connection, whose local port the system picks anew, and then tries to
// bind the datagram socket to that same address and port. When the bind fails, both sockets are
// dropped and the next attempt begins. A failing socket or connect call returns false at once,
// with no retry.
bool RawPeer::Connect(const sockaddr_in& to)
{
    // The datagram socket takes the stream's own port; another program
    // may hold that port for datagrams already, so a few connections are
    // tried before giving up.
    for (int attempt = 0; attempt < 20; ++attempt) {
        CloseStream();
        if (m_datagram >= 0)
            close(m_datagram);
        m_datagram = -1;
        m_stream = socket(AF_INET, SOCK_STREAM, 0);
        if (m_stream < 0)
            return false;
        // connect runs while the socket still blocks, so it returns only once the connection is
        // made or refused; non-blocking mode is set afterwards.
        if (connect(m_stream, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
            return false;
        socklen_t length = sizeof m_local;
        // m_local now holds the stream's address and port, which the datagram bind below reuses
        // and LocalAddress reports.
        getsockname(m_stream, reinterpret_cast<sockaddr*>(&m_local), &length);
        fcntl(m_stream, F_SETFL, fcntl(m_stream, F_GETFL) | O_NONBLOCK);
        m_datagram = socket(AF_INET, SOCK_DGRAM, 0);
        if (m_datagram < 0)
            return false;
        if (bind(m_datagram, reinterpret_cast<const sockaddr*>(&m_local), sizeof m_local) == 0) {
            fcntl(m_datagram, F_SETFL, fcntl(m_datagram, F_GETFL) | O_NONBLOCK);
            return true;
        }
    }
    return false;
}

bool RawPeer::OpenDatagram() { return ListenDatagram(0); }

bool RawPeer::ListenDatagram(std::uint16_t port)
{
    m_datagram = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_datagram < 0)
        return false;
    const int on = 1;
    // SO_REUSEADDR is set before bind, the only point at which it affects the bind.
    setsockopt(m_datagram, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Bound to any address so that 127.255.255.255 reaches it too.
    sockaddr_in a = Loopback(port);
    if (port)
        a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(m_datagram, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        return false;
    socklen_t length = sizeof m_local;
    getsockname(m_datagram, reinterpret_cast<sockaddr*>(&m_local), &length);
    fcntl(m_datagram, F_SETFL, fcntl(m_datagram, F_GETFL) | O_NONBLOCK);
    return true;
}

bool RawPeer::SendStream(std::int32_t type, const std::vector<std::uint8_t>& payload)
{
    return SendStreamRaw(Framed(type, payload));
}

// Partial and failed sends are retried: a send that writes nothing waits up to 10 ms for room, and
// after 1000 passes the call gives up, so a stalled peer costs about ten seconds at most. Errors
// other than a full buffer go down the same path. MSG_NOSIGNAL makes a closed connection fail the
// send instead of raising SIGPIPE.
bool RawPeer::SendStreamRaw(const std::vector<std::uint8_t>& bytes)
{
    std::size_t sent = 0;
    int passes = 0;
    while (sent < bytes.size() && passes++ < 1000) {
        const ssize_t n = send(m_stream, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else {
            pollfd p = {m_stream, POLLOUT, 0};
            poll(&p, 1, 10);
        }
    }
    return sent == bytes.size();
}

bool RawPeer::SendDatagram(std::int32_t type, const std::vector<std::uint8_t>& payload, const sockaddr_in& to)
{
    return SendDatagramRaw(Framed(type, payload), to);
}

// A datagram goes whole or not at all, so anything but the full length counts as failure.
bool RawPeer::SendDatagramRaw(const std::vector<std::uint8_t>& bytes, const sockaddr_in& to)
{
    return sendto(m_datagram, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(bytes.size());
}

void RawPeer::Poll()
{
    // 64 KiB is larger than any IPv4 UDP datagram, so recvfrom never cuts one short.
    std::uint8_t buffer[65536];
    if (m_stream >= 0) {
        // At most 64 reads per call, so a busy sender cannot keep Poll from returning.
        for (int i = 0; i < 64; ++i) {
            const ssize_t n = recv(m_stream, buffer, sizeof buffer, 0);
            // An end, or a reset when the host closed with bytes unread.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                m_streamClosed = true;
            if (n <= 0)
                break;
            m_pending.insert(m_pending.end(), buffer, buffer + n);
        }
        // Splits pending bytes into frames. With 20 bytes pending and a header total of 12, one
        // frame with a 4-byte payload is taken and 8 bytes stay for the next round. A total below
        // 8, or beyond what has arrived, stops the loop and leaves the bytes pending.
        while (m_pending.size() >= 8) {
            std::int32_t type = 0;
            std::int32_t total = 0;
            std::memcpy(&type, m_pending.data(), 4);
            std::memcpy(&total, m_pending.data() + 4, 4);
            if (total < 8 || static_cast<std::size_t>(total) > m_pending.size())
                break;
            Frame f;
            f.type = type;
            f.payload.assign(m_pending.begin() + 8, m_pending.begin() + total);
            m_frames.push_back(f);
            m_pending.erase(m_pending.begin(), m_pending.begin() + total);
        }
    }
    if (m_datagram >= 0) {
        // Up to 256 datagrams per call. Each one is a frame by itself: its length field is not
        // read, and the payload is everything after the first 8 bytes. A datagram shorter than 8
        // bytes ends the loop, just as an empty socket does.
        for (int i = 0; i < 256; ++i) {
            sockaddr_in from = {};
            socklen_t length = sizeof from;
            const ssize_t n =
                recvfrom(m_datagram, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 8)
                break;
            Frame f;
            std::memcpy(&f.type, buffer, 4);
            f.payload.assign(buffer + 8, buffer + n);
            f.from = from;
            m_frames.push_back(f);
        }
    }
}

// The scan runs oldest first, so the earliest frame of that type is returned; erase keeps the
// others in order.
bool RawPeer::Take(std::int32_t type, Frame& frame)
{
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i].type == type) {
            frame = m_frames[i];
            m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

int RawPeer::Count(std::int32_t type) const
{
    int n = 0;
    for (const Frame& f : m_frames)
        if (f.type == type)
            ++n;
    return n;
}

// done is checked before the clock, so a condition that holds on a slow last pass still counts as
// success. The result is false when the passes run out or more than `seconds` have gone by.
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int passes, double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) {
        step();
        if (done())
            return true;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            return false;
        // Lets the I/O thread run; no result depends on how long this is.
        poll(nullptr, 0, 1);
    }
    return false;
}

} // namespace NetTest
