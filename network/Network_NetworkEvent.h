#pragma once

#include "network/Network_NetworkAddress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Network {

class NetworkSocket;
class Quill_Session;
struct NetworkEvent;

// What happened; see NetworkEvent.
enum NetworkEventKind {
    kEventSessionStarted = 0,
    kEventConnectionAccepted = 1,
    kEventConnectFinished = 2,
    kEventMessageReceived = 3,
    kEventSendFinished = 4,
    kEventSocketCreated = 5,
    kEventSocketClosed = 6,
    kEventConnectionClosed = 7,
    kEventSessionStopped = 8,
    // Requests worked off by the I/O thread; never delivered.
    kEventConnectRequest = 9,
    kEventSendRequest = 10,
    kEventCloseRequest = 11,
};

// Receives every event of a session. For a received message, returning false
// takes the message buffer: the handler frees it with FreeMessageBuffer.
typedef std::function<bool(NetworkEvent*)> NetworkEventHandler;

// Bytes of the message header: {int32 type, int32 total length}.
constexpr int kMessageHeaderSize = 8;

// One event of a session, copied by value into the queue.
struct NetworkEvent {
    NetworkEventHandler handler;
    // One whole message, header and payload, or null.
    std::uint8_t* message = nullptr;
    int messageLength = 0;
    int kind = 0;
    Quill_Session* session = nullptr;
    // -1 for the session-wide kinds 0 and 8.
    int socketId = -1;
    // The socket or connection record; kept alive by the event.
    std::shared_ptr<NetworkSocket> socket;
    NetworkAddress address;
    int messageType = -1;
    std::uint8_t* payload = nullptr;
    int payloadLength = 0;
    // 1 = failed, for kinds 1, 2 and 4.
    unsigned char flag = 0;
    // Counts a message that the I/O thread read among those waiting for
    // delivery, until the last copy of the event goes.
    std::shared_ptr<void> queued;

    // Takes a message buffer and fills the message fields from its header.
    void SetMessage(std::uint8_t* buffer);
    // Frees the message, if any, and clears the message fields.
    void FreeMessage();
    // Clears the message fields without freeing (the buffer was taken).
    void ForgetMessage();

    // Message buffers: a header {type, total} followed by the payload.
    static std::uint8_t* AllocateMessageBuffer(std::size_t totalLength);
    static std::uint8_t* BuildMessage(int type, const void* data, int length);
    static void FreeMessageBuffer(std::uint8_t* buffer);
    static std::int32_t ReadHeaderType(const std::uint8_t* buffer);
    static std::int32_t ReadHeaderLength(const std::uint8_t* buffer);
    static void WriteHeader(std::uint8_t* buffer, std::int32_t type, std::int32_t total);
};

} // namespace Network

using Network::NetworkEvent;
using Network::NetworkEventHandler;
