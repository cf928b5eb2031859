#pragma once

#include "network/Network_Manager.h"
#include "network/Network_Session.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace NetworkTest {

// What a handler saw of one event.
struct Seen {
    int kind = -1;
    int socketId = -1;
    NetworkAddress address;
    int messageType = -1;
    std::string payload;
    int flag = 0;
    bool hadSocket = false;
    std::thread::id thread;
};

// Loopback settings: the host is 127.0.0.1, advertisements go to the
// loopback broadcast address, short waits for the hand-read paths.
NetworkSettings LoopbackSettings();

// Records every event a session hands to its handler.
class Recorder {
public:
    NetworkEventHandler Handler();
    std::vector<Seen> Events();
    std::vector<Seen> OfKind(int kind);
    std::size_t Count(int kind);
    // Waits (bounded) on the condition for threaded delivery.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
    void Clear();

    // Called before an event is recorded; returns the handler's result.
    std::function<bool(NetworkEvent*)> onEvent;

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Seen> seen;
};

// Delivers the events of a polled session until done() holds, at most
// timeoutMs and a bounded number of rounds.
bool PumpUntil(Network::Quill_Session* session, const std::function<bool()>& done, int timeoutMs = 5000);

std::string Text(const NetworkEvent& e);

// A plain socket outside the engine, to play a hostile or raw peer.
class RawSocket {
public:
    RawSocket(int type);
    ~RawSocket();
    bool Connect(const NetworkAddress& to);
    bool SendBytes(const void* data, std::size_t length);
    bool SendTo(const void* data, std::size_t length, const NetworkAddress& to);
    bool Bind(const NetworkAddress& at);
    // True once the peer has closed the stream (bounded wait).
    bool WaitClosed(int timeoutMs = 5000);
    NetworkAddress LocalAddress() const;
    int handle = -1;
};

std::vector<std::uint8_t> Frame(int type, const std::string& payload);

} // namespace NetworkTest
