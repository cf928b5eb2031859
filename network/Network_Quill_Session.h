#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_NetworkAddress.h"
#include "network/Network_NetworkEvent.h"
#include "network/Network_NetworkEventQueue.h"
#include "network/Network_NetworkSettings.h"
#include "network/Network_NetworkSocket.h"
#include "network/Network_QueuedMessages.h"
#include "network/Network_SendShare.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace Network {

class Quill_Broadcast_Data;

// A session of the socket engine: sockets named by small ids, one I/O thread
// that reads, accepts, connects, sends queued messages and closes sockets,
// an event queue through which everything is reported to one handler, and
// optionally a broadcaster that advertises the session. Made and destroyed
// by Quill_Network_Manager. With one dispatcher thread, handlers run on it;
// the settings may let the I/O thread run them instead (handlersOnIoThread).
class Quill_Session : public Core::Object {
public:
    Quill_Session();
    ~Quill_Session() override;
    Quill_Session(const Quill_Session&) = delete;
    Quill_Session& operator=(const Quill_Session&) = delete;

    // ---- life cycle (the manager calls these)
    void SetSettings(const NetworkSettings& settings) { m_settings = settings; }
    const NetworkSettings& GetSettings() const { return m_settings; }
    // Bytes of unfinished messages the session's streams hold.
    long long GetBufferedBytes() const { return m_bufferedBytes.load(); }
    // Received messages waiting for delivery.
    QueuedMessages::Counts GetQueuedMessages() const { return m_queued->GetCounts(); }
    // idleSleepMs and selectTimeoutMs are kept for callers; nothing sleeps or
    // polls on a timer any more: idle threads wait until there is work.
    bool Start(const Core::String& name, const Core::String& password, unsigned char passwordFlag,
               NetworkEventHandler handler, int priority, unsigned char threadedDelivery,
               int maxEventThreads, int idleSleepMs, int selectTimeoutMs);
    bool Stop();
    bool IsRunning() const { return m_running.load() != 0; }

    // ---- socket table
    NetworkSocket* CreateSocket(int id, int type, const NetworkAddress& bindAddress, int flags, int options);
    bool CloseSocket(int id, bool wait);
    bool CloseConnection(int id, const NetworkAddress& peer, bool wait);
    // Closes the connection once its queued bytes went out (or the send
    // time-out passed), so that a last reply still reaches the peer.
    bool CloseConnectionWhenSent(int id, const NetworkAddress& peer);
    // A connection of an admission listener becomes a member: no time-out,
    // full message length, never closed to make room.
    bool AdmitConnection(int id, const NetworkAddress& peer);
    bool Listen(int id, int backlog);
    bool HasSocket(int id);
    bool HasConnection(int id, const NetworkAddress& peer);
    bool GetConnectionAddresses(int id, std::vector<NetworkAddress>& out);
    bool GetSocketType(int id, int& type);
    bool GetLocalAddress(int id, NetworkAddress& out);
    bool GetConnectionLocalAddress(int id, const NetworkAddress& peer, NetworkAddress& out);
    bool GetPeerAddress(int id, NetworkAddress& out);
    bool GetSocketOptions(int id, int& options);
    bool GetConnectionOptions(int id, const NetworkAddress& peer, int& options);
    bool SetSocketOptions(int id, int bits);
    bool SetConnectionOptions(int id, const NetworkAddress& peer, int bits);
    bool GetSocketFlags(int id, int& flags);
    bool SetSocketFlags(int id, int flags);
    bool GetConnectionFlags(int id, const NetworkAddress& peer, int& flags);
    bool SetConnectionFlags(int id, const NetworkAddress& peer, int flags);

    // ---- session data
    const Core::String& GetHostName() const { return m_hostName; }
    const Core::String& GetHostAddressText() const { return m_hostAddressText; }
    const NetworkAddress& GetHostAddress() const { return m_hostAddress; }
    const Core::String& GetSessionName() const { return m_sessionName; }
    const Core::String& GetPassword() const { return m_password; }
    bool HasPassword() const { return m_passwordFlag != 0; }

    // ---- sending (streams: to must be the peer; a listening socket sends on
    // its connection to `to`). Never waits for a peer: what a stream does not
    // take at once is queued and sent by the I/O thread. A stream whose own
    // queued bytes would pass maxQueuedSendBytes, or all queues together
    // maxQueuedSendTotal, is closed. A message sent on behalf of another
    // party (a relay) is charged to that party's share while it waits, and
    // refused instead past the share or the total. `flag` is not used.
    bool Send(int id, int type, const void* data, int length, const NetworkAddress& to, int* sent,
              unsigned char flag, const std::shared_ptr<SendShare>& chargeTo = nullptr);
    // A relay: one message to each of `to` on socket `id`, charged to
    // `share`. Every copy goes or none: it is refused whole when the share
    // cannot take all copies (it takes any while nothing of it waits) or all
    // queues would pass maxQueuedSendTotal. False only when refused; a copy
    // whose connection is gone is that copy's loss.
    bool Relay(int id, int type, const void* data, int length, const std::vector<NetworkAddress>& to,
               const std::shared_ptr<SendShare>& share);
    // Bytes waiting in all send queues.
    long long GetQueuedSendBytes() const { return m_queuedSendTotal.load(); }

    // ---- connecting, accepting and reading by hand
    bool Connect(int id, const NetworkAddress& to);
    bool Accept(int id, NetworkAddress& peer);
    bool Receive(int id, std::vector<NetworkEvent>& out);
    void DispatchEvents(std::vector<NetworkEvent>& events);
    static void ReleaseEventMessages(std::vector<NetworkEvent>& events);

    // ---- events
    static void DispatchEvent(NetworkEvent* event);
    void ProcessEvents(int maxMs, int returnWhenIdleAfterMs, int& delivered, int& remaining);
    bool PostEvent(const NetworkEvent& event, PAL::Thread* thread);
    NetworkEventQueue& GetEventQueue() { return m_events; }

    // ---- discovery and the server socket
    bool StartBroadcast(int port, int scope, int intervalMs, int type, const void* data, int length,
                        int priority);
    bool UpdateBroadcast(const void* data, int length);
    bool StopBroadcast();
    bool IsBroadcasting();
    bool OpenBroadcastListener(int port);
    bool CloseBroadcastListener(bool wait);
    bool StartServer(const NetworkAddress& bindAddress, int backlog, int unused1 = 1, int unused2 = 64);
    bool StopServer(bool wait);
    bool IsServer() const { return m_serverFlag.load() != 0; }
    // Destination of advertisements for a scope (1..3 replace the last 1..3
    // bytes of the host address with 255; anything else: 255.255.255.255),
    // unless the settings name one.
    NetworkAddress GetBroadcastDestination(int port, int scope) const;

    static void IoThread(PAL::Thread* thread);
    static void BroadcastThread(PAL::Thread* thread);

private:
    typedef std::shared_ptr<NetworkSocket> SocketRef;

    // Largest datagram payload of IPv4 plus its header, and a bit to spare.
    static constexpr std::size_t kDatagramScratch = 65536;
    // Datagrams read per readiness of one socket in one pass, so one busy
    // socket cannot starve the others.
    static constexpr int kDatagramsPerPass = 64;

    struct CloseRequest {
        SocketRef record;
        int id;
        bool connection;
        NetworkAddress peer;
        std::shared_ptr<std::atomic<bool>> done;
        // Wait for the queued bytes until this time (Core::GetTimeMs); 0: close at once.
        double flushUntilMs = 0.0;
    };
    struct ConnectRequest {
        int id;
        NetworkAddress to;
    };
    struct SendRequest {
        NetworkEvent event;
        // Bytes of the message already sent.
        int sent = 0;
        // Where this pass sends it.
        SocketRef target;
    };

    // Lookups; the caller holds the socket-list lock.
    SocketRef FindSocket(int id) const;
    SocketRef FindConnection(int id, const NetworkAddress& peer) const;
    // Under the read lock, with the use count raised; release with Unuse.
    SocketRef UseSocket(int id);
    SocketRef UseConnection(int id, const NetworkAddress& peer);
    static void Unuse(const SocketRef& record);
    // Runs touch(NetworkSocket&) on the record under the read lock; false
    // when there is none. For the one-field getters and setters.
    template <class Touch>
    bool WithSocket(int id, Touch touch);
    template <class Touch>
    bool WithConnection(int id, const NetworkAddress& peer, Touch touch);
    // Turns option bits on for a record taken with UseSocket or
    // UseConnection, and lets it go.
    static bool AddOptions(const SocketRef& record, int bits);

    bool RequestClose(const SocketRef& record, bool connection, bool wait, double flushUntilMs = 0.0);
    // The caller is this session's I/O thread (a handler it runs).
    bool IsIoThread() const;
    // On the I/O thread: works off the close requests now instead of
    // waiting for the next pass, which this thread would have to run.
    void IoCloseNow();
    // Rouses the I/O thread from its wait: there is new work for it.
    void Wake();
    NetworkEvent MakeEvent(int kind, int id, const SocketRef& record, const NetworkAddress& address,
                           unsigned char flag = 0) const;
    void DeliverNow(NetworkEvent& event);
    // Send; `admitted`: a relay found room for this copy already.
    bool SendMessage(int id, int type, const void* data, int length, const NetworkAddress& to, int* sent,
                     const std::shared_ptr<SendShare>& chargeTo, bool admitted);
    // Sends a framed message on a stream or queues what it does not take.
    bool SendOnStream(const SocketRef& record, bool connection, int type, const void* data, int length, int* sent,
                      const std::shared_ptr<SendShare>& chargeTo, bool admitted);
    // Brings the record's and the session's count of queued bytes up to
    // date; under the record's sendMutex.
    void NoteQueued(NetworkSocket& record);
    // Closes the handle and lets go of what waits to be sent.
    void DropOutgoing(NetworkSocket& record);
    bool WaitReadable(int handle, int timeoutMs);
    // Reads what a stream holds into message events, at most maxMessages;
    // `counted` marks them as waiting for delivery. A stranger's second
    // message, or one of a type it may not send, ends the stream. The caller
    // holds the record's receiveMutex.
    StreamReceiveBuffer::Status ReadStream(const SocketRef& record, std::vector<NetworkEvent>& out,
                                           std::size_t maxMessages = SIZE_MAX, bool counted = false);
    // Messages the I/O thread may read from the record now.
    std::size_t ReadAllowance(const NetworkSocket& record) const;
    // Reads a stream by hand until at least one message (and any message
    // begun) is complete; false on end, bad framing or time-out with nothing.
    bool ReceiveStreamByHand(const SocketRef& record, std::vector<NetworkEvent>& out, bool blocking);
    bool ReceiveDatagrams(const SocketRef& record, std::vector<NetworkEvent>& out, bool blocking,
                          std::uint8_t* scratch, std::size_t scratchSize);
    SocketRef AcceptInto(const SocketRef& listener, int& error);

    // I/O thread work: one pass gathers the work under the list lock, waits
    // in poll for the sockets or a wake-up, then serves what is ready.
    void IoPass(PAL::Thread* thread, struct IoState& state);
    void IoRunCloseRequests(struct IoState& state);
    void IoStartConnects(struct IoState& state);
    void IoPlanSendRequests(struct IoState& state);
    void IoExpireStrangers(struct IoState& state);
    void IoWatchSockets(struct IoState& state);
    bool IoWait(struct IoState& state);
    void IoServeReady(PAL::Thread* thread, struct IoState& state);
    void IoAccept(const SocketRef& listener, PAL::Thread* thread, std::vector<NetworkEvent>& out);
    // At the connection limit: closes the listener's oldest stranger; false
    // when every connection is admitted. Under the list lock.
    bool IoEvictOldestStranger(const SocketRef& listener);
    void IoFlushStream(const SocketRef& record);
    // Adds a stream's change of held bytes to the session's total; false
    // when the total is over its bound. Under the record's receiveMutex.
    bool CountBuffered(NetworkSocket& record);
    void IoReadStream(const SocketRef& record, std::vector<NetworkEvent>& out);
    // Reads at most `most` datagrams; false once the socket had no more or,
    // when they are counted, no more may wait for delivery.
    bool IoReadDatagrams(const SocketRef& record, std::vector<NetworkEvent>& out, std::uint8_t* scratch,
                         std::size_t scratchSize, int most, bool counted);
    void IoServeDatagrams(const SocketRef& record, PAL::Thread* thread, struct IoState& state);
    void IoFinishConnect(const SocketRef& record, std::vector<NetworkEvent>& out);
    void IoSend(const SocketRef& record, std::vector<NetworkEvent>& out);
    void PushAll(std::vector<NetworkEvent>& events, PAL::Thread* thread);

    NetworkEventQueue m_events;
    PAL::ThreadManager* m_threads = nullptr;
    std::atomic<unsigned char> m_running{0};
    unsigned char m_passwordFlag = 0;
    std::atomic<unsigned char> m_serverFlag{0};
    int m_serverBacklog = 0;
    Core::String m_hostName;
    Core::String m_hostAddressText;
    NetworkAddress m_hostAddress;
    Core::String m_sessionName;
    Core::String m_password;
    std::vector<SocketRef> m_sockets;
    std::vector<SocketRef> m_connections;
    std::list<CloseRequest> m_closeRequests;
    std::list<ConnectRequest> m_connectRequests;
    std::list<SendRequest> m_sendRequests;
    PAL::Thread* m_ioThread = nullptr;
    // Broadcaster: the data it shares with its thread, under m_broadcastMutex.
    std::mutex m_broadcastMutex;
    std::shared_ptr<Quill_Broadcast_Data> m_broadcast;
    std::atomic<int> m_broadcastersAlive{0};
    PAL::RWLockHandle m_listLock = nullptr;
    PAL::MutexHandle m_stopMutex = nullptr;
    PAL::ConditionHandle m_stopCondition = nullptr;
    bool m_ioDone = false;
    // eventfd that wakes the I/O thread from poll; lives as long as the session.
    int m_wakeHandle = -1;
    // Bytes of unfinished messages held by all streams.
    std::atomic<long long> m_bufferedBytes{0};
    // Bytes waiting in all send queues.
    std::atomic<long long> m_queuedSendTotal{0};
    // Shared with the tickets of queued messages, which may outlive a pass.
    std::shared_ptr<QueuedMessages> m_queued = std::make_shared<QueuedMessages>();
    NetworkEventHandler m_handler;
    NetworkSettings m_settings;
};

} // namespace Network
