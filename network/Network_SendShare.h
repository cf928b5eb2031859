#pragma once

#include <atomic>
#include <cstddef>

namespace Network {

// Bytes that one party may have waiting in other streams' send queues: a
// host that relays a peer's messages charges them to that peer, so that a
// recipient that reads slowly is never dropped for what another sent. A
// message always fits when nothing of the share waits.
class SendShare {
public:
    explicit SendShare(long long limit) : m_limit(limit) {}
    SendShare(const SendShare&) = delete;
    SendShare& operator=(const SendShare&) = delete;

    bool HasRoomFor(std::size_t bytes) const;
    void Charge(std::size_t bytes) { m_bytes += static_cast<long long>(bytes); }
    void Refund(std::size_t bytes) { m_bytes -= static_cast<long long>(bytes); }
    long long GetBytes() const { return m_bytes.load(); }
    long long GetLimit() const { return m_limit; }

private:
    const long long m_limit;
    std::atomic<long long> m_bytes{0};
};

} // namespace Network

using Network::SendShare;
