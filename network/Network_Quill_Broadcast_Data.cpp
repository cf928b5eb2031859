/*
 * Holds one broadcast packet and its destination for a broadcaster thread. Run sends the packet
 * through SendOnce at each interval until the thread is told to stop, and Update swaps the payload
 * under the same mutex, so a send never sees a half-written packet. The socket's use count is
 * raised for the object's whole lifetime, so the socket stays open while it may still be sent on.
 */
#include "network/Network_Quill_Broadcast_Data.h"

#include "network/Network_NetworkEvent.h"
#include "network/Network_NetworkSocket.h"

#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

namespace Network {

// The capacity is taken from the length in the packet's header, so a packet built for exactly its
// message starts with no spare room, and a larger payload makes Update allocate.
Quill_Broadcast_Data::Quill_Broadcast_Data(std::shared_ptr<NetworkSocket> socket, std::uint8_t* packet,
                                           const NetworkAddress& destination, int intervalMs)
    : m_socket(std::move(socket)),
      m_packet(packet),
      m_capacity(packet ? static_cast<std::size_t>(NetworkEvent::ReadHeaderLength(packet)) : 0),
      m_destination(destination),
      m_interval(intervalMs)
{
    // The I/O thread closes the socket only once nobody uses it.
    if (m_socket)
        ++m_socket->useCount;
}

Quill_Broadcast_Data::~Quill_Broadcast_Data()
{
    NetworkEvent::FreeMessageBuffer(m_packet);
    if (m_socket)
        --m_socket->useCount;
}

bool Quill_Broadcast_Data::Update(const void* data, int length)
{
    if (length < 0 || length > 0xffff)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::size_t total = static_cast<std::size_t>(length) + kMessageHeaderSize;
    // The type is read from the old buffer before any reallocation, because the new buffer has no
    // header until WriteHeader below.
    const std::int32_t type = NetworkEvent::ReadHeaderType(m_packet);
    if (m_capacity < total) {
        std::uint8_t* bigger = NetworkEvent::AllocateMessageBuffer(total);
        if (!bigger)
            return false;
        NetworkEvent::FreeMessageBuffer(m_packet);
        m_packet = bigger;
        m_capacity = total;
    }
    NetworkEvent::WriteHeader(m_packet, type, static_cast<std::int32_t>(total));
    if (length > 0)
        std::memcpy(m_packet + kMessageHeaderSize, data, static_cast<std::size_t>(length));
    return true;
}

void Quill_Broadcast_Data::SendOnce()
{
    const int handle = m_socket ? m_socket->GetHandle() : -1;
    if (handle < 0 || !m_packet)
        return;
    const std::int32_t total = NetworkEvent::ReadHeaderLength(m_packet);
    // A failed send is not looked at: the next one comes at the interval.
    sendto(handle, m_packet, static_cast<std::size_t>(total), MSG_NOSIGNAL | MSG_DONTWAIT,
           reinterpret_cast<const sockaddr*>(&m_destination.GetSockAddr()), sizeof(sockaddr_in));
}

void Quill_Broadcast_Data::Run(PAL::Thread* thread)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!PAL::Thread::IsRunning(thread))
                break;
            SendOnce();
        }
        // Sleeping outside the lock lets Update and a stop take the mutex between two sends; an
        // interval of zero or less becomes 1 ms, so the loop cannot spin.
        PAL::SleepThread(static_cast<unsigned>(m_interval > 0 ? m_interval : 1), thread);
    }
}

} // namespace Network
