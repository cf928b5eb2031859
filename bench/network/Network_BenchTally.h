#pragma once
// Counts the messages a receiver got and their one-way latency, and lets the
// sender wait (bounded) until a count is reached.
#include "core/Core_Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace NetworkBench {

class Tally {
public:
    // A payload starts with the time it was sent (Core::GetTimeMs).
    void Note(const void* payload)
    {
        double sent;
        std::memcpy(&sent, payload, sizeof sent);
        const double latency = Core::GetTimeMs() - sent;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_latencySumMs += latency;
        if (++m_count >= m_target)
            m_reached.notify_one();
    }

    bool WaitFor(long count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_target = count;
        return m_reached.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_count >= count; });
    }

    long Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    double MeanLatencyMs()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count ? m_latencySumMs / m_count : 0.0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_reached;
    long m_count = 0;
    long m_target = 0;
    double m_latencySumMs = 0.0;
};

} // namespace NetworkBench
