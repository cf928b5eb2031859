#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

namespace Network {

class NetworkSocket;

// The received messages of a session that wait for delivery: how many, per
// socket and in all, and how many bytes. The I/O thread reads a socket only
// while both are under their bounds, so a peer that sends faster than the
// handler takes its messages waits in its own socket, not in our memory.
// Each counted message holds a ticket until it is delivered or dropped;
// letting go of one that frees room wakes the I/O thread.
class QueuedMessages {
public:
    struct Limits {
        int perSocket = 1024;
        long long events = 8192;
        long long bytes = 64LL * 1024 * 1024;
    };
    struct Counts {
        long long events = 0;
        long long bytes = 0;
        // The most there ever were at once.
        long long peakEvents = 0;
        long long peakBytes = 0;
    };

    QueuedMessages() = default;
    QueuedMessages(const QueuedMessages&) = delete;
    QueuedMessages& operator=(const QueuedMessages&) = delete;

    void SetLimits(const Limits& limits) { m_limits = limits; }
    // The I/O thread's wake-up handle; -1 once it is closed.
    void SetWakeHandle(int handle);

    // How many more messages the socket may be read for now (0: none).
    std::size_t Allowance(const NetworkSocket& record) const;
    // How many more bytes may be read for messages now.
    std::size_t ByteRoom() const;
    // Counts one message of `bytes` read from the record; it stays counted
    // while the returned ticket (held by its event) lives.
    static std::shared_ptr<void> Count(const std::shared_ptr<QueuedMessages>& self,
                                       const std::shared_ptr<NetworkSocket>& record, std::size_t bytes);
    Counts GetCounts() const;

private:
    struct Ticket;
    void Release(NetworkSocket& record, std::size_t bytes);
    void Wake();
    static void Raise(std::atomic<long long>& peak, long long value);

    Limits m_limits;
    std::atomic<long long> m_events{0};
    std::atomic<long long> m_bytes{0};
    std::atomic<long long> m_peakEvents{0};
    std::atomic<long long> m_peakBytes{0};
    std::mutex m_wakeMutex;
    int m_wakeHandle = -1;
};

} // namespace Network
