#pragma once

#include "core/Core_String.h"

namespace Network {

// Addresses, ports and limits of the socket engine. A manager hands its
// settings to every session it creates; the defaults are the game's values.
struct NetworkSettings {
    // The local host's address; empty: the first address of the host name.
    Core::String hostAddress;
    // Where advertisements go; empty: the host address with its last bytes
    // set to 255 by the broadcast scope.
    Core::String broadcastAddress;
    // Address that client sockets bind to.
    Core::String bindAddress = "0.0.0.0";
    // Port of advertisements, sent and listened to.
    int broadcastPort = 3000;
    // Port of the host's listening socket; 0 lets the system choose.
    int serverPort = 0;

    // Largest message (header included) accepted from a stream or datagram;
    // a stream announcing more is closed.
    int maxMessageLength = 4 * 1024 * 1024;
    // Connections kept per listening socket; further ones are closed at once.
    int maxConnections = 64;
    // Longest wait of a blocking connect, of reading or accepting by hand
    // on a blocking socket, and for queued bytes of a connection closed
    // after its last send.
    int connectTimeoutMs = 5000;
    int receiveTimeoutMs = 5000;
    int sendTimeoutMs = 2000;
    // Longest wait for a closing socket, the I/O thread or a delivery thread.
    int closeWaitMs = 5000;

    // Connections of a listening socket with kFlagAdmission: closed when not
    // admitted within this time, and until then held to messages of at most
    // this length (a join request is small).
    int admitTimeoutMs = 5000;
    int maxUnadmittedMessageLength = 4096;
    // Such a connection may send one message before it is admitted, of this
    // type (-1: any type); a second one, or one of another type, closes it.
    int admissionMessageType = -1;
    // Received messages waiting for delivery: a socket is not read while it
    // has maxQueuedEventsPerSocket of them, nor any socket while all have
    // maxQueuedEvents or maxQueuedEventBytes, until the handler has taken
    // some; what a peer sends meanwhile waits in its socket. A stranger's
    // one message is read all the same.
    int maxQueuedEventsPerSocket = 1024;
    long long maxQueuedEvents = 8192;
    long long maxQueuedEventBytes = 64LL * 1024 * 1024;
    // Bytes of unfinished messages held across all streams of a session; the
    // stream that would pass it is closed.
    long long maxReceiveBufferTotal = 64LL * 1024 * 1024;
    // Bytes of its own a stream may have waiting to be sent; a send beyond it
    // closes that stream. A single message always fits when nothing waits.
    // Bytes sent on another party's behalf wait on that party's share
    // (SendShare) instead.
    long long maxQueuedSendBytes = 8LL * 1024 * 1024;
    // Bytes waiting in all streams' send queues together: a stream with
    // bytes of its own waiting whose send would pass it is closed; a relayed
    // message is refused.
    long long maxQueuedSendTotal = 64LL * 1024 * 1024;

    // With one dispatcher thread, handlers run on that thread. On: the I/O
    // thread hands what it reads to the handler itself while no other handler
    // runs or waits, which saves the hop to the dispatcher, but a slow handler
    // then holds up the session's reading.
    bool handlersOnIoThread = false;
};

} // namespace Network

using Network::NetworkSettings;
