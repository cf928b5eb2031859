#pragma once
// A peer built from plain loopback sockets that speaks the framing by hand,
// so that tests can send what an honest client would and what a hostile
// one might. Every wait is bounded in passes and in time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <netinet/in.h>

namespace NetTest {

struct Frame {
    std::int32_t type = -1;
    std::vector<std::uint8_t> payload;
    sockaddr_in from = {};
};

// Header {type, total} and the payload.
std::vector<std::uint8_t> Framed(std::int32_t type, const std::vector<std::uint8_t>& payload);

class RawPeer {
public:
    RawPeer();
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // A stream to `to`, and a datagram socket bound to the stream's own
    // address (as the game's clients do).
    bool Connect(const sockaddr_in& to);
    // Only a datagram socket on 127.0.0.1 with a port of the system's.
    bool OpenDatagram();
    // A datagram socket on 127.0.0.1:`port` that hears advertisements.
    bool ListenDatagram(std::uint16_t port);
    void CloseStream();

    bool SendStream(std::int32_t type, const std::vector<std::uint8_t>& payload);
    bool SendStreamRaw(const std::vector<std::uint8_t>& bytes);
    bool SendDatagram(std::int32_t type, const std::vector<std::uint8_t>& payload, const sockaddr_in& to);
    bool SendDatagramRaw(const std::vector<std::uint8_t>& bytes, const sockaddr_in& to);

    // Reads whatever has arrived, without waiting.
    void Poll();
    // Frames received so far, oldest first; taken ones are removed.
    std::vector<Frame>& Received() { return m_frames; }
    // The first received frame of `type`, removed; false when none.
    bool Take(std::int32_t type, Frame& frame);
    int Count(std::int32_t type) const;
    bool StreamClosed() const { return m_streamClosed; }

    const sockaddr_in& LocalAddress() const { return m_local; }

private:
    int m_stream;
    int m_datagram;
    sockaddr_in m_local;
    std::vector<std::uint8_t> m_pending;
    std::vector<Frame> m_frames;
    bool m_streamClosed;
};

// 127.0.0.1:port.
sockaddr_in Loopback(std::uint16_t port);

// Runs `step` and then `done` until `done` holds, at most `passes` times and
// for at most `seconds`; waits up to 1 ms on the peers' sockets between
// passes. True when `done` held.
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int passes = 3000,
               double seconds = 10.0);

} // namespace NetTest
