/*
 * Implements PlainPeer. The constructor opens two UDP sockets, binds the receiver to a free
 * loopback port and starts the reader thread. Send frames each payload behind an 8-byte header.
 * Read drains the datagrams whose header length matches and passes each payload to the tally. The
 * destructor stops and joins the reader.
 */
#include "bench/network/Network_PlainPeer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace NetworkBench {

PlainPeer::PlainPeer(Tally& tally) : m_tally(tally)
{
    m_sender = socket(AF_INET, SOCK_DGRAM, 0);
    m_receiver = socket(AF_INET, SOCK_DGRAM, 0);
    m_to.sin_family = AF_INET;
    m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof m_to;
    // m_to's port is zero, so bind picks a free one; getsockname writes it back into m_to for
    // Send. On failure no thread starts and IsOpen is false.
    if (m_receiver < 0 || bind(m_receiver, reinterpret_cast<sockaddr*>(&m_to), sizeof m_to) != 0 ||
        getsockname(m_receiver, reinterpret_cast<sockaddr*>(&m_to), &length) != 0) {
        close(m_receiver);
        m_receiver = -1;
        return;
    }
    m_thread = std::thread([this] { Read(); });
}

PlainPeer::~PlainPeer()
{
    m_stop = true;
    if (m_thread.joinable()) {
        // An empty datagram wakes the reader.
        sendto(m_sender, "", 0, 0, reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to);
        m_thread.join();
    }
    for (int fd : {m_sender, m_receiver})
        if (fd >= 0)
            close(fd);
}

bool PlainPeer::Send(int type, const void* payload, int length)
{
    std::uint8_t datagram[2048];
    // For a 64-byte payload the header holds the type and a total of 72.
    const std::int32_t header[2] = {type, length + 8};
    std::memcpy(datagram, header, sizeof header);
    std::memcpy(datagram + 8, payload, static_cast<std::size_t>(length));
    return sendto(m_sender, datagram, static_cast<std::size_t>(length) + 8, 0,
                  reinterpret_cast<const sockaddr*>(&m_to), sizeof m_to) == length + 8;
}

void PlainPeer::Read()
{
    std::uint8_t datagram[2048];
    while (!m_stop.load()) {
        pollfd p{m_receiver, POLLIN, 0};
        // The one-second timeout lets the loop recheck m_stop.
        if (poll(&p, 1, 1000) <= 0)
            continue;
        for (;;) {
            // MSG_DONTWAIT drains every queued datagram, then breaks when none is left.
            const ssize_t n = recv(m_receiver, datagram, sizeof datagram, MSG_DONTWAIT);
            if (n < 0)
                break;
            std::int32_t total = 0;
            if (n >= 16)
                std::memcpy(&total, datagram + 4, 4);
            // Sixteen bytes hold the header and the payload's send time. The empty wake-up
            // datagram fails this test.
            if (n >= 16 && total == n)
                m_tally.Note(datagram + 8);
        }
    }
}

} // namespace NetworkBench
