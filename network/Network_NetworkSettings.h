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
    // Bytes of unfinished messages held across all streams of a session; the
    // stream that would pass it is closed.
    long long maxReceiveBufferTotal = 64LL * 1024 * 1024;
    // Bytes a stream may have waiting to be sent; a send beyond it closes that
    // stream. A single message always fits when nothing waits.
    long long maxQueuedSendBytes = 8LL * 1024 * 1024;
};

} // namespace Network

using Network::NetworkSettings;
