/*
 * Counts received messages waiting for delivery, so the I/O thread can stop reading at the limits
 * and be woken when room returns. Count raises the per-socket and session counters and hands back
 * a Ticket. The ticket's destructor calls Release, which lowers the counters and writes to the
 * wake handle when the message had held a bound. Allowance and ByteRoom read the atomics without a
 * lock, so they give a momentary view that other threads may change at once.
 */
#include "network/Network_QueuedMessages.h"

#include "network/Network_NetworkSocket.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace Network {

struct QueuedMessages::Ticket {
    Ticket(const std::shared_ptr<QueuedMessages>& o, const std::shared_ptr<NetworkSocket>& r, std::size_t b)
        : owner(o), record(r), bytes(b)
    {
    }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    // The ticket keeps owner and record alive, so Release can reach both however late the event
    // drops it.
    ~Ticket() { owner->Release(*record, bytes); }

    std::shared_ptr<QueuedMessages> owner;
    std::shared_ptr<NetworkSocket> record;
    std::size_t bytes;
};

void QueuedMessages::SetWakeHandle(int handle)
{
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_wakeHandle = handle;
}

std::size_t QueuedMessages::Allowance(const NetworkSocket& record) const
{
    const long long own = m_limits.perSocket - record.queuedEvents.load();
    const long long all = m_limits.events - m_events.load();
    // Example: perSocket 1024 with 1000 queued on this socket, and events 8192 with 8000 in all:
    // own is 24 and all is 192, so 24 more may be read.
    if (own <= 0 || all <= 0 || m_bytes.load() >= m_limits.bytes)
        return 0;
    return static_cast<std::size_t>(std::min(own, all));
}

std::size_t QueuedMessages::ByteRoom() const
{
    const long long room = m_limits.bytes - m_bytes.load();
    return room > 0 ? static_cast<std::size_t>(room) : 0;
}

std::shared_ptr<void> QueuedMessages::Count(const std::shared_ptr<QueuedMessages>& self,
                                            const std::shared_ptr<NetworkSocket>& record, std::size_t bytes)
{
    ++record->queuedEvents;
    Raise(self->m_peakEvents, ++self->m_events);
    Raise(self->m_peakBytes, self->m_bytes += static_cast<long long>(bytes));
    return std::make_shared<Ticket>(self, record, bytes);
}

void QueuedMessages::Release(NetworkSocket& record, std::size_t bytes)
{
    // The post-decrements yield the counts from before this message left; a count at or above a
    // bound means reading had stopped there.
    const int own = record.queuedEvents--;
    const long long all = m_events--;
    const long long held = m_bytes.fetch_sub(static_cast<long long>(bytes));
    // Reading stopped at a bound that this message held: it may go on.
    if (own >= m_limits.perSocket || all >= m_limits.events ||
        (held >= m_limits.bytes && held - static_cast<long long>(bytes) < m_limits.bytes))
        Wake();
}

void QueuedMessages::Wake()
{
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    // Under m_wakeMutex, so SetWakeHandle cannot change the handle between this test and the
    // write.
    if (m_wakeHandle < 0)
        return;
    const std::uint64_t one = 1;
    // The write result is ignored; a failed wake is not retried.
    const ssize_t written = write(m_wakeHandle, &one, sizeof one);
    (void)written;
}

void QueuedMessages::Raise(std::atomic<long long>& peak, long long value)
{
    long long seen = peak.load();
    // compare_exchange_weak reloads seen on failure; the loop ends once peak holds value or
    // something larger.
    while (value > seen && !peak.compare_exchange_weak(seen, value)) {
    }
}

QueuedMessages::Counts QueuedMessages::GetCounts() const
{
    Counts c;
    c.events = m_events.load();
    c.bytes = m_bytes.load();
    c.peakEvents = m_peakEvents.load();
    c.peakBytes = m_peakBytes.load();
    return c;
}

} // namespace Network
