/*
 * Closes a socket record's OS handle and turns the option bits into setsockopt and fcntl calls.
 * ApplyOption handles one bit. ApplyOptions switches on only the set bits, while SetOptionStates
 * sets all eight bits to their state in the word. Both stop at the first failure.
 */
#include "network/Network_NetworkSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Network {

NetworkSocket::~NetworkSocket()
{
    CloseHandle();
}

void NetworkSocket::CloseHandle()
{
    // exchange makes the close happen once even when two callers race: only the one that gets a
    // non-negative handle closes it.
    const int h = handle.exchange(-1);
    if (h >= 0)
        close(h);
}

bool NetworkSocket::IsNonBlocking(int handle)
{
    const int fl = fcntl(handle, F_GETFL, 0);
    return fl >= 0 && (fl & O_NONBLOCK) != 0;
}

bool NetworkSocket::ApplyOption(int handle, int type, int bit, bool on)
{
    // Boolean options are ints on Linux; a one-byte value is refused.
    const int value = on ? 1 : 0;
    switch (bit) {
    case kOptionBroadcast:
        return setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) == 0;
    case kOptionDebug:
        return setsockopt(handle, SOL_SOCKET, SO_DEBUG, &value, sizeof(value)) == 0;
    case kOptionDontRoute:
        return setsockopt(handle, SOL_SOCKET, SO_DONTROUTE, &value, sizeof(value)) == 0;
    case kOptionKeepAlive:
        return setsockopt(handle, SOL_SOCKET, SO_KEEPALIVE, &value, sizeof(value)) == 0;
    case kOptionReuseAddress:
        return setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &value, sizeof(value)) == 0;
    case kOptionNoDelay:
        // Means nothing on a datagram socket, where the call would fail.
        if (type != kSocketStream)
            return true;
        return setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value)) == 0;
    case kOptionNonBlocking: {
        const int fl = fcntl(handle, F_GETFL, 0);
        if (fl < 0)
            return false;
        return fcntl(handle, F_SETFL, on ? (fl | O_NONBLOCK) : (fl & ~O_NONBLOCK)) == 0;
    }
    case kOptionLinger: {
        if (type != kSocketStream)
            return true;
        linger l{};
        l.l_onoff = on ? 1 : 0;
        // When on, closing waits up to 2 seconds for unsent data; when off, lingering is disabled.
        l.l_linger = on ? 2 : 0;
        return setsockopt(handle, SOL_SOCKET, SO_LINGER, &l, sizeof(l)) == 0;
    }
    default:
        // A value that is not one of the known single bits is refused.
        return false;
    }
}

bool NetworkSocket::ApplyOptions(int handle, int type, int options)
{
    // Walks bits 1, 2, 4 up to 128; kOptionLinger is the highest, so bits above it in the word are
    // ignored.
    for (int bit = 1; bit <= kOptionLinger; bit <<= 1) {
        if ((options & bit) && !ApplyOption(handle, type, bit, true))
            return false;
    }
    return true;
}

bool NetworkSocket::SetOptionStates(int handle, int type, int options)
{
    for (int bit = 1; bit <= kOptionLinger; bit <<= 1) {
        if (!ApplyOption(handle, type, bit, (options & bit) != 0))
            return false;
    }
    return true;
}

} // namespace Network
