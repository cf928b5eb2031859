#pragma once

#include "core/Core_Object.h"
#include "network/Network_NetworkAddress.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Network {

class NetworkSocket;

// What the broadcaster thread of a session shares with the callers that
// update or stop the advertisement: the packet and the destination. The
// broadcaster's socket stays in use (and open) while this lives.
class Quill_Broadcast_Data : public Core::Object {
public:
    Quill_Broadcast_Data(std::shared_ptr<NetworkSocket> socket, std::uint8_t* packet,
                         const NetworkAddress& destination, int intervalMs);
    ~Quill_Broadcast_Data() override;
    Quill_Broadcast_Data(const Quill_Broadcast_Data&) = delete;
    Quill_Broadcast_Data& operator=(const Quill_Broadcast_Data&) = delete;

    // Replaces the payload from the next send on; the message type stays.
    bool Update(const void* data, int length);
    // One send of the current packet.
    void SendOnce();
    // Sends until the thread is told to stop.
    void Run(PAL::Thread* thread);

    void SetThread(PAL::Thread* thread) { m_thread = thread; }
    PAL::Thread* GetThread() const { return m_thread; }
    std::mutex& GetMutex() { return m_mutex; }
    const NetworkAddress& GetDestination() const { return m_destination; }
    int GetInterval() const { return m_interval; }

private:
    std::shared_ptr<NetworkSocket> m_socket;
    std::mutex m_mutex;
    std::uint8_t* m_packet;
    std::size_t m_capacity;
    NetworkAddress m_destination;
    int m_interval;
    std::atomic<PAL::Thread*> m_thread{nullptr};
};

} // namespace Network
