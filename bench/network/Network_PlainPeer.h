#pragma once
// The peer the engine is measured against: two plain loopback UDP sockets,
// one sending from the caller's thread, one read by a thread of its own that
// blocks in poll, as a hand-written game would do it.
#include "bench/network/Network_BenchTally.h"

#include <netinet/in.h>

#include <atomic>
#include <thread>

namespace NetworkBench {

class PlainPeer {
public:
    explicit PlainPeer(Tally& tally);
    ~PlainPeer();
    PlainPeer(const PlainPeer&) = delete;
    PlainPeer& operator=(const PlainPeer&) = delete;

    bool IsOpen() const { return m_receiver >= 0 && m_sender >= 0; }
    // One framed datagram (the engine's header and the payload) to the reader.
    bool Send(int type, const void* payload, int length);

private:
    void Read();

    Tally& m_tally;
    int m_sender = -1;
    int m_receiver = -1;
    sockaddr_in m_to = {};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace NetworkBench
