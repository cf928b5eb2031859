/*
 * Helpers shared by the network tests. They provide loopback settings, a Recorder that copies each
 * event a session hands its handler into a mutex-guarded list, and two loops that wait for a
 * condition, one by pumping a polled session and one by waiting on the Recorder's condition
 * variable. RawSocket wraps a plain POSIX socket to play a peer outside the engine. The Recorder
 * copies the payload into a string while the handler runs, so a Seen entry stays usable after the
 * event's buffer is gone. Both wait loops cap the number of rounds as well as the time.
 */
#include "Network_TestSupport.h"

#include "core/Core_Stopwatch.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace NetworkTest {

// Ports of 0 let the system pick free ports; connects and hand reads wait at most 3000 ms.
NetworkSettings LoopbackSettings()
{
    NetworkSettings s;
    s.hostAddress = "127.0.0.1";
    s.broadcastAddress = "127.255.255.255";
    s.bindAddress = "127.0.0.1";
    s.broadcastPort = 0;
    s.serverPort = 0;
    s.connectTimeoutMs = 3000;
    s.receiveTimeoutMs = 3000;
    return s;
}

std::string Text(const NetworkEvent& e)
{
    // A null payload or a length of zero or less gives an empty string rather than reading memory.
    if (!e.payload || e.payloadLength <= 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(e.payload), static_cast<std::size_t>(e.payloadLength));
}

NetworkEventHandler Recorder::Handler()
{
    // onEvent runs first and its result is what the engine gets back; with no onEvent the result
    // is true. The Seen is filled outside the lock, only the push happens under it, and waiters
    // are notified after the lock is released.
    return [this](NetworkEvent* e) {
        bool result = true;
        if (onEvent)
            result = onEvent(e);
        Seen s;
        s.kind = e->kind;
        s.socketId = e->socketId;
        s.address = e->address;
        s.messageType = e->messageType;
        s.payload = Text(*e);
        s.flag = e->flag;
        s.hadSocket = e->socket != nullptr;
        s.thread = std::this_thread::get_id();
        {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(s);
        }
        changed.notify_all();
        return result;
    };
}

std::vector<Seen> Recorder::Events()
{
    // Returns a copy taken under the lock, so callers can iterate while a handler on another
    // thread keeps appending.
    std::lock_guard<std::mutex> lock(mutex);
    return seen;
}

std::vector<Seen> Recorder::OfKind(int kind)
{
    // Filters a snapshot from Events, so a single call sees one consistent list; Count builds this
    // list just to take its size.
    std::vector<Seen> result;
    for (const Seen& s : Events()) {
        if (s.kind == kind)
            result.push_back(s);
    }
    return result;
}

std::size_t Recorder::Count(int kind)
{
    return OfKind(kind).size();
}

void Recorder::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    seen.clear();
}

// done() is checked before each wait. Each wait lasts at most 20 ms or until the deadline, which
// bounds the delay if a notify came between the check and the wait. The loop breaks only when a
// wait timed out at or past the deadline, and done() is checked once more at the end.
bool Recorder::WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int round = 0; round < 10000; ++round) {
        if (done())
            return true;
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return done();
}

bool PumpUntil(Network::Quill_Session* session, const std::function<bool()>& done, int timeoutMs)
{
    Core::Stopwatch watch;
    watch.Start();
    // Each round checks done() and then has the session process events, ignoring the counts it
    // reports. The loop ends at timeoutMs or after 100000 rounds.
    for (int round = 0; round < 100000 && watch.GetElapsedMs() < timeoutMs; ++round) {
        if (done())
            return true;
        int delivered = 0;
        int remaining = 0;
        session->ProcessEvents(10, 5, delivered, remaining);
    }
    return done();
}

RawSocket::RawSocket(int type)
{
    // An IPv4 stream or datagram socket, closed on exec; handle stays negative if creation fails,
    // and the destructor only closes a handle of 0 or more.
    handle = socket(AF_INET, (type == Network::kSocketStream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
}

RawSocket::~RawSocket()
{
    if (handle >= 0)
        close(handle);
}

bool RawSocket::Connect(const NetworkAddress& to)
{
    return connect(handle, reinterpret_cast<const sockaddr*>(&to.GetSockAddr()), sizeof(sockaddr_in)) == 0;
}

bool RawSocket::Bind(const NetworkAddress& at)
{
    return bind(handle, reinterpret_cast<const sockaddr*>(&at.GetSockAddr()), sizeof(sockaddr_in)) == 0;
}

bool RawSocket::SendBytes(const void* data, std::size_t length)
{
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE. The result
    // is true only if the whole length went out in one call.
    return send(handle, data, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
}

bool RawSocket::SendTo(const void* data, std::size_t length, const NetworkAddress& to)
{
    return sendto(handle, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to.GetSockAddr()),
                  sizeof(sockaddr_in)) == static_cast<ssize_t>(length);
}

// Polls in 20 ms steps and reads and discards any data. A read of 0 (orderly close) or an error
// other than EAGAIN or EWOULDBLOCK counts as closed.
bool RawSocket::WaitClosed(int timeoutMs)
{
    Core::Stopwatch watch;
    watch.Start();
    char sink[4096];
    for (int round = 0; round < 10000 && watch.GetElapsedMs() < timeoutMs; ++round) {
        pollfd p{handle, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            const ssize_t r = recv(handle, sink, sizeof(sink), MSG_DONTWAIT);
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                return true;
        }
    }
    return false;
}

NetworkAddress RawSocket::LocalAddress() const
{
    // Reads back the address the system assigned, such as the port chosen after binding to port 0.
    sockaddr_in a{};
    socklen_t length = sizeof(a);
    getsockname(handle, reinterpret_cast<sockaddr*>(&a), &length);
    return NetworkAddress(a);
}

std::vector<std::uint8_t> Frame(int type, const std::string& payload)
{
    std::vector<std::uint8_t> bytes(8 + payload.size());
    NetworkEvent::WriteHeader(bytes.data(), type, static_cast<std::int32_t>(bytes.size()));
    std::memcpy(bytes.data() + 8, payload.data(), payload.size());
    return bytes;
}

} // namespace NetworkTest
