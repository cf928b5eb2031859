#pragma once

#include "network/Network_NetworkAddress.h"
#include "network/Network_SendQueue.h"
#include "network/Network_StreamReceiveBuffer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Network {

// Socket types.
enum NetworkSocketType {
    kSocketNone = -1,
    kSocketStream = 1,
    kSocketDatagram = 2,
};

// Socket flags: who works on the socket.
enum NetworkSocketFlag {
    // The I/O thread reads (or accepts on) the socket.
    kFlagAutoReceive = 1,
    // Send hands messages to the I/O thread instead of sending at once.
    kFlagQueuedSend = 2,
    // Connections accepted on this listening socket are strangers until
    // AdmitConnection: they may send only small messages and are closed when
    // not admitted in time, or to make room for a newcomer at the limit.
    kFlagAdmission = 4,
};

// Option bits, applied when a socket is made and by the option setters.
enum NetworkSocketOption {
    kOptionBroadcast = 1,
    kOptionDebug = 2,
    kOptionDontRoute = 4,
    kOptionKeepAlive = 8,
    kOptionReuseAddress = 16,
    kOptionNoDelay = 32,
    kOptionNonBlocking = 64,
    // Stream sockets only (like kOptionNoDelay): linger on close.
    kOptionLinger = 128,
};

// The well-known socket ids; the others are the caller's (the network
// layer's are named here too, so that they are written once).
enum NetworkSocketId {
    kSocketBroadcaster = 0,
    kSocketBroadcastListener = 1,
    kSocketServer = 2,
    kSocketClientStream = 3,
    kSocketHostDatagram = 4,
    kSocketClientDatagram = 5,
};

// One socket or accepted connection of a session. Records are shared (events
// hold them), never copied; the handle is closed once, by its session.
class NetworkSocket {
public:
    NetworkSocket() = default;
    ~NetworkSocket();
    NetworkSocket(const NetworkSocket&) = delete;
    NetworkSocket& operator=(const NetworkSocket&) = delete;

    // Switches one option bit on or off on a handle of the given type.
    static bool ApplyOption(int handle, int type, int bit, bool on);
    // Applies every set bit (on) of the options word.
    static bool ApplyOptions(int handle, int type, int options);
    // Sets each of the eight bits to its state in the word.
    static bool SetOptionStates(int handle, int type, int options);
    static bool IsNonBlocking(int handle);

    // Closes the handle once; later calls do nothing.
    void CloseHandle();

    int GetId() const { return id; }
    int GetType() const { return type; }
    int GetHandle() const { return handle.load(); }
    int GetFlags() const { return flags.load(); }
    int GetOptions() const { return options.load(); }
    bool IsAccepted() const { return accepted != 0; }
    bool IsConnecting() const { return connecting.load() != 0; }
    bool IsConnected() const { return connected.load() != 0; }
    bool IsClosing() const { return closing.load() != 0; }
    bool IsListening() const { return listening.load() != 0; }
    bool IsAdmitted() const { return admitted.load() != 0; }
    // Stream bytes waiting for the peer to take them.
    std::size_t GetQueuedBytes() const { return queuedBytes.load(); }
    const NetworkAddress& GetLocalAddress() const { return localAddress; }
    const NetworkAddress& GetPeerAddress() const { return peerAddress; }

private:
    friend class Quill_Session;
    friend class Quill_Broadcast_Data;
    friend class QueuedMessages;

    std::atomic<int> handle{-1};
    int type = kSocketNone;
    // Buffer that immediate sends build their message in, under sendMutex.
    std::vector<std::uint8_t> sendBuffer;
    // Stream bytes not yet taken by the socket, under sendMutex; queuedBytes
    // mirrors its size for the I/O thread's look without the lock.
    SendQueue outgoing;
    std::atomic<std::size_t> queuedBytes{0};
    // A send failed: the stream is being closed and takes nothing more.
    std::atomic<unsigned char> sendFailed{0};
    // Reassembly of a stream, under receiveMutex; bufferedCounted is what
    // of it the session's total holds.
    StreamReceiveBuffer stream;
    std::size_t bufferedCounted = 0;
    std::mutex receiveMutex;
    std::mutex sendMutex;
    int id = -1;
    std::atomic<int> flags{0};
    std::atomic<int> options{0};
    // Written only under the session's socket-list lock taken for writing.
    NetworkAddress localAddress;
    // Callers working on the record outside the socket-list lock; the I/O
    // thread closes the handle only when none is left.
    std::atomic<int> useCount{0};
    unsigned char accepted = 0;
    std::atomic<unsigned char> connecting{0};
    std::atomic<unsigned char> connected{0};
    std::atomic<unsigned char> closing{0};
    // listen() succeeded on it.
    std::atomic<unsigned char> listening{0};
    // An accepted connection of an admission listener, until admitted.
    std::atomic<unsigned char> admitted{1};
    // Messages read from it while not admitted.
    std::atomic<int> strangerMessages{0};
    // Messages read from it that wait for delivery.
    std::atomic<int> queuedEvents{0};
    // When it was accepted (Core::GetTimeMs).
    double acceptedAtMs = 0.0;
    // Connected peer, or the broadcaster's destination; written under the
    // socket-list lock taken for writing.
    NetworkAddress peerAddress;
};

} // namespace Network

using Network::NetworkSocket;
