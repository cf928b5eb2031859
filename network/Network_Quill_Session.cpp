// Sections, in order: life cycle, helpers, socket table, sending, by hand,
// events, discovery and server, reading.
#include "network/Network_Quill_Session.h"

#include "core/Core_Clock.h"
#include "core/Core_Stopwatch.h"
#include "network/Network_Quill_Broadcast_Data.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Network {

namespace {

double ElapsedMs(const Core::Stopwatch& watch)
{
    return watch.GetElapsedMs();
}

// Rounds the time left up to whole milliseconds, so 2.3 ms left gives 3 and poll is never handed 0
// while time remains; once past the limit it gives 0, which makes poll only check.
int RemainingMs(const Core::Stopwatch& watch, int limitMs)
{
    const double left = limitMs - watch.GetElapsedMs();
    return left > 0.0 ? static_cast<int>(left + 0.999) : 0;
}

} // namespace

Quill_Session::Quill_Session() = default;

Quill_Session::~Quill_Session()
{
    // Stop runs first; the queued-message store then drops the wake handle before the handle is
    // closed, so the store is not left holding a closed descriptor.
    Stop();
    m_queued->SetWakeHandle(-1);
    if (m_wakeHandle >= 0)
        close(m_wakeHandle);
}

void Quill_Session::Wake()
{
    if (m_wakeHandle < 0)
        return;
    // An eventfd write must be an 8-byte integer, and each write adds to a counter that makes the
    // handle readable.
    const std::uint64_t one = 1;
    // A full counter already wakes the thread; nothing to do on failure.
    const ssize_t written = write(m_wakeHandle, &one, sizeof one);
    (void)written;
}

// ---------------------------------------------------------------- life cycle

bool Quill_Session::Start(const Core::String& name, const Core::String& password, unsigned char passwordFlag,
                          NetworkEventHandler handler, int priority, unsigned char threadedDelivery,
                          int maxEventThreads, int idleSleepMs, int /*selectTimeoutMs*/)
{
    // A second Start on a running session, or while an I/O thread record remains, is refused.
    if (m_running.load() || m_ioThread)
        return false;

    // gethostname may leave a truncated name unterminated; the zeroed buffer and the 255 limit
    // keep a terminator in the last byte.
    char hostName[256] = {};
    if (gethostname(hostName, 255) != 0)
        hostName[0] = 0;
    m_hostName = hostName;
    std::uint32_t ip = 0;
    // A configured host address overrides the lookup of the machine's own name; the lookup keeps
    // the first IPv4 result, as its s_addr in network byte order.
    if (!m_settings.hostAddress.empty()) {
        NetworkAddress given(m_settings.hostAddress, 0);
        ip = given.GetIp();
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* result = nullptr;
        if (getaddrinfo(hostName, nullptr, &hints, &result) != 0 || !result) {
            if (result)
                freeaddrinfo(result);
            return false;
        }
        ip = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(result);
    }
    m_hostAddress = NetworkAddress();
    m_hostAddress.SetIp(ip);
    m_hostAddressText = NetworkAddress::DottedText(ip);

    // The eventfd is made once and reused by later Starts of the same object; only the destructor
    // closes it.
    if (m_wakeHandle < 0)
        m_wakeHandle = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeHandle < 0)
        return false;
    // The limits on queued received events are read from the settings at each Start, so a settings
    // change takes effect on the next Start.
    QueuedMessages::Limits limits;
    limits.perSocket = m_settings.maxQueuedEventsPerSocket;
    limits.events = m_settings.maxQueuedEvents;
    limits.bytes = m_settings.maxQueuedEventBytes;
    m_queued->SetLimits(limits);
    m_queued->SetWakeHandle(m_wakeHandle);
    // m_threads points into the event dispatcher's thread manager, so it is valid only once
    // m_events exists, and it is reset on each failure path below.
    m_threads = &m_events.GetThreadManager();
    m_events.SetProducerDelivery(m_settings.handlersOnIoThread);
    if (!m_events.Start(&Quill_Session::DispatchEvent, threadedDelivery != 0, maxEventThreads, priority,
                        idleSleepMs)) {
        m_threads = nullptr;
        return false;
    }
    // The list lock, stop mutex and condition are made in that order, each only if the one before
    // it succeeded; on any failure those already made are destroyed in reverse order.
    m_listLock = m_threads->CreateRWLock();
    m_stopMutex = m_listLock ? m_threads->CreateMutex(PTHREAD_MUTEX_NORMAL) : nullptr;
    m_stopCondition = m_stopMutex ? m_threads->CreateCondition() : nullptr;
    if (!m_stopCondition) {
        if (m_stopMutex)
            m_threads->DestroyMutex(m_stopMutex);
        if (m_listLock)
            m_threads->DestroyRWLock(m_listLock);
        m_listLock = nullptr;
        m_stopMutex = nullptr;
        m_threads = nullptr;
        return false;
    }
    // Everything the I/O thread reads is in place before it runs.
    m_handler = std::move(handler);
    m_sessionName = name;
    m_password = password;
    m_passwordFlag = passwordFlag;
    m_ioDone = false;
    // The name, password, handler and running flag are all in place before the I/O thread is
    // created; the flag is cleared again if creation fails.
    m_running = 1;
    m_ioThread = m_threads->CreateThread(&Quill_Session::IoThread, nullptr, this, priority, false);
    if (!m_ioThread) {
        m_running = 0;
        m_threads->DestroyCondition(m_stopCondition);
        m_threads->DestroyMutex(m_stopMutex);
        m_threads->DestroyRWLock(m_listLock);
        m_stopCondition = nullptr;
        m_stopMutex = nullptr;
        m_listLock = nullptr;
        return false;
    }
    // DeliverNow calls the handler directly on the caller's thread, without going through the
    // event queue.
    NetworkEvent started = MakeEvent(kEventSessionStarted, -1, nullptr, NetworkAddress());
    DeliverNow(started);
    return true;
}

bool Quill_Session::Stop()
{
    // The compare-exchange lets only one caller win the change from 1 to 0, so a second or
    // concurrent Stop, or a Stop on a session that never started, returns false.
    unsigned char expected = 1;
    if (!m_running.compare_exchange_strong(expected, 0))
        return false;

    // The broadcaster ends before its socket is closed.
    {
        std::lock_guard<std::mutex> lock(m_broadcastMutex);
        if (m_broadcast) {
            // The broadcast data's mutex is held while the thread is told to stop, and Run checks
            // IsRunning under that same mutex, so the stop always falls between two sends.
            std::lock_guard<std::mutex> dataLock(m_broadcast->GetMutex());
            m_threads->StopThread(m_broadcast->GetThread(), false);
        }
        m_broadcast.reset();
    }
    Core::Stopwatch waited;
    waited.Start();
    // Waits at most closeWaitMs, in 1 ms sleeps, for the broadcaster threads to lower their count,
    // which BroadcastThread does as its very last step.
    while (m_broadcastersAlive.load() > 0 && ElapsedMs(waited) < m_settings.closeWaitMs)
        PAL::SleepThread(1, nullptr);

    if (m_ioThread) {
        // The stop mutex is held across the check of m_ioDone and the wait, the usual
        // condition-variable rule that keeps a signal from being lost between the two.
        m_threads->LockMutex(m_stopMutex);
        m_threads->StopThread(m_ioThread, false);
        // Wake bumps the eventfd, so a thread waiting on it returns and can see the stop request.
        Wake();
        // A handler on the I/O thread: it ends once the handler returns.
        while (!m_ioDone && !IsIoThread())
            m_threads->WaitCondition(m_stopCondition, m_stopMutex);
        m_threads->UnlockMutex(m_stopMutex);
        m_ioThread = nullptr;
    }

    // Callers still inside an operation keep their handle until they leave.
    auto inUse = [this]() {
        bool any = false;
        m_threads->ReadLock(m_listLock);
        for (const SocketRef& r : m_sockets)
            any = any || r->useCount.load() > 0;
        for (const SocketRef& r : m_connections)
            any = any || r->useCount.load() > 0;
        m_threads->UnlockRWLock(m_listLock);
        return any;
    };
    waited.Reset();
    waited.Start();
    // After closeWaitMs the records are cleared even if some are still in use; the shared pointers
    // those callers hold keep the records themselves alive.
    while (inUse() && ElapsedMs(waited) < m_settings.closeWaitMs)
        PAL::SleepThread(1, nullptr);

    // The closed events are built under the write lock but pushed only after it is released.
    std::vector<NetworkEvent> closed;
    m_threads->WriteLock(m_listLock);
    for (const SocketRef& r : m_sockets) {
        // DropOutgoing closes the handle and empties the send queue, keeping the session's send
        // total in step.
        DropOutgoing(*r);
        closed.push_back(MakeEvent(kEventSocketClosed, r->id, nullptr, r->peerAddress));
    }
    for (const SocketRef& r : m_connections) {
        DropOutgoing(*r);
        closed.push_back(MakeEvent(kEventConnectionClosed, r->id, nullptr, r->peerAddress));
    }
    m_sockets.clear();
    m_connections.clear();
    // The buffered byte total goes back to zero together with the stream records it counted.
    m_bufferedBytes = 0;
    // A caller waiting in RequestClose sees its done flag set and stops waiting, even though its
    // request is discarded.
    for (CloseRequest& c : m_closeRequests) {
        if (c.done)
            *c.done = true;
    }
    m_closeRequests.clear();
    m_connectRequests.clear();
    // Pending queued sends own their message buffers, so each one is freed before the list is
    // cleared.
    for (SendRequest& s : m_sendRequests)
        s.event.FreeMessage();
    m_sendRequests.clear();
    m_threads->UnlockRWLock(m_listLock);
    for (NetworkEvent& e : closed)
        m_events.Push(e);

    // The dispatcher is stopped with a time limit, and whatever is still queued is then delivered
    // on this thread, so the closed events reach the handler before the stopped event.
    m_events.Stop(m_settings.closeWaitMs);
    NetworkEvent pending;
    while (m_events.PopFront(pending))
        DispatchEvent(&pending);

    NetworkEvent stopped = MakeEvent(kEventSessionStopped, -1, nullptr, NetworkAddress());
    DeliverNow(stopped);
    return true;
}

// ---------------------------------------------------------------- helpers

NetworkEvent Quill_Session::MakeEvent(int kind, int id, const SocketRef& record, const NetworkAddress& address,
                                      unsigned char flag) const
{
    // Each event carries its own copy of the handler, so delivery needs no lookup of the session;
    // the record may be null for session-level events.
    NetworkEvent e;
    e.handler = m_handler;
    e.kind = kind;
    e.session = const_cast<Quill_Session*>(this);
    e.socketId = id;
    e.socket = record;
    e.address = address;
    e.flag = flag;
    return e;
}

void Quill_Session::DeliverNow(NetworkEvent& event)
{
    DispatchEvent(&event);
}

// The caller must hold m_listLock; records marked closing are treated as absent, so a socket being
// closed cannot be found, used or closed a second time.
Quill_Session::SocketRef Quill_Session::FindSocket(int id) const
{
    for (const SocketRef& r : m_sockets) {
        if (r->id == id && !r->closing.load())
            return r;
    }
    return nullptr;
}

// A connection is keyed by the listener's id plus the peer address, because every connection
// accepted on one listener is given that listener's id.
Quill_Session::SocketRef Quill_Session::FindConnection(int id, const NetworkAddress& peer) const
{
    for (const SocketRef& r : m_connections) {
        if (r->id == id && r->peerAddress == peer && !r->closing.load())
            return r;
    }
    return nullptr;
}

// Raises the record's use count under the read lock, so Stop waits for this caller; each call that
// returns a record must be matched by exactly one Unuse.
Quill_Session::SocketRef Quill_Session::UseSocket(int id)
{
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return nullptr;
    SocketRef r = FindSocket(id);
    if (r)
        ++r->useCount;
    m_threads->UnlockRWLock(m_listLock);
    return r;
}

Quill_Session::SocketRef Quill_Session::UseConnection(int id, const NetworkAddress& peer)
{
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return nullptr;
    SocketRef r = FindConnection(id, peer);
    if (r)
        ++r->useCount;
    m_threads->UnlockRWLock(m_listLock);
    return r;
}

// Accepts null, so callers may pass the result of a failed lookup straight in.
void Quill_Session::Unuse(const SocketRef& record)
{
    if (record)
        --record->useCount;
}

// ---------------------------------------------------------------- socket table

NetworkSocket* Quill_Session::CreateSocket(int id, int type, const NetworkAddress& bindAddress, int flags,
                                           int options)
{
    // Takes the write lock because the record is added to m_sockets; a duplicate id among the
    // records not closing is refused.
    if (!m_running.load() || !m_listLock || !m_threads->WriteLock(m_listLock))
        return nullptr;
    if (FindSocket(id)) {
        m_threads->UnlockRWLock(m_listLock);
        return nullptr;
    }
    // The record enters the table before the system socket exists, so a failure below leaves it
    // there for CloseSocket to remove.
    SocketRef record = std::make_shared<NetworkSocket>();
    record->id = id;
    record->stream.SetMaxMessageLength(m_settings.maxMessageLength);
    m_sockets.push_back(record);

    bool ok = false;
    // Any type other than stream or datagram maps to -1, so no handle is made and ok stays false.
    const int systemType = type == kSocketStream ? SOCK_STREAM : type == kSocketDatagram ? SOCK_DGRAM : -1;
    const int handle = systemType < 0 ? -1 : socket(AF_INET, systemType | SOCK_CLOEXEC, 0);
    if (handle >= 0) {
        record->handle = handle;
        record->type = type;
        // Before bind: address reuse and broadcast only count there.
        ok = NetworkSocket::ApplyOptions(handle, type, options) &&
             bind(handle, reinterpret_cast<const sockaddr*>(&bindAddress.GetSockAddr()), sizeof(sockaddr_in)) == 0;
    }
    record->localAddress = bindAddress;
    record->flags = flags;
    record->options = options;
    m_threads->UnlockRWLock(m_listLock);
    if (!ok) {
        // The I/O thread removes the half-made record and reports it.
        CloseSocket(id, false);
        return nullptr;
    }
    // Wake lets the I/O thread pick up the new socket before the created event is delivered.
    Wake();
    NetworkEvent created = MakeEvent(kEventSocketCreated, id, nullptr, NetworkAddress());
    DeliverNow(created);
    // The raw pointer stays valid only while the record is in the table or some holder keeps its
    // shared pointer.
    return record.get();
}

bool Quill_Session::RequestClose(const SocketRef& record, bool connection, bool wait, double flushUntilMs)
{
    if (!record || !m_listLock || !m_threads->WriteLock(m_listLock))
        return false;
    // The record must still be in the list it is claimed to be in; a record that is already
    // closing returns false, so each close is requested only once.
    const auto& list = connection ? m_connections : m_sockets;
    if (record->closing.load() || std::find(list.begin(), list.end(), record) == list.end()) {
        m_threads->UnlockRWLock(m_listLock);
        return false;
    }
    // Setting closing hides the record from the Find lookups at once, before the I/O thread
    // actually closes it.
    record->closing = 1;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The done flag is shared, so a waiting caller can still read it after the request has left
    // m_closeRequests.
    m_closeRequests.push_back(CloseRequest{record, record->id, connection, record->peerAddress, done, flushUntilMs});
    m_threads->UnlockRWLock(m_listLock);
    Wake();
    if (wait) {
        // A handler on the I/O thread closes by itself what it waits for.
        const bool self = IsIoThread();
        if (self)
            IoCloseNow();
        Core::Stopwatch waited;
        waited.Start();
        // Waiting ends when done is set, when the session stops, or after closeWaitMs, whichever
        // comes first; true is returned in every case once the request is queued.
        while (!done->load() && m_running.load() && ElapsedMs(waited) < m_settings.closeWaitMs) {
            PAL::SleepThread(1, nullptr);
            if (self)
                IoCloseNow();
        }
    }
    return true;
}

// The lookup and the request take the lock separately, and RequestClose checks again that the
// record is still listed and not closing.
bool Quill_Session::CloseSocket(int id, bool wait)
{
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return false;
    SocketRef r = FindSocket(id);
    m_threads->UnlockRWLock(m_listLock);
    return RequestClose(r, false, wait);
}

bool Quill_Session::CloseConnection(int id, const NetworkAddress& peer, bool wait)
{
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return false;
    SocketRef r = FindConnection(id, peer);
    m_threads->UnlockRWLock(m_listLock);
    return RequestClose(r, true, wait);
}

bool Quill_Session::CloseConnectionWhenSent(int id, const NetworkAddress& peer)
{
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return false;
    SocketRef r = FindConnection(id, peer);
    m_threads->UnlockRWLock(m_listLock);
    // The flush deadline is an absolute time of now plus sendTimeoutMs; at 10000 ms with a setting
    // of 5000, the queued data has until 15000 ms.
    return RequestClose(r, true, false, Core::GetTimeMs() + m_settings.sendTimeoutMs);
}

bool Quill_Session::AdmitConnection(int id, const NetworkAddress& peer)
{
    SocketRef r = UseConnection(id, peer);
    if (!r)
        return false;
    {
        // Under the lock, so that a read sees the length and the flag together.
        std::lock_guard<std::mutex> lock(r->receiveMutex);
        // Admission lifts the smaller stranger length limit that AcceptInto set back to
        // maxMessageLength.
        r->stream.SetMaxMessageLength(m_settings.maxMessageLength);
        r->admitted = 1;
    }
    Wake();
    Unuse(r);
    return true;
}

bool Quill_Session::Listen(int id, int backlog)
{
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    // Only a successful listen marks the record listening; Wake follows in either case.
    const bool ok = listen(r->GetHandle(), backlog) == 0;
    if (ok)
        r->listening = 1;
    Unuse(r);
    Wake();
    return ok;
}

// Runs touch on the record while the read lock is held, so touch must not take m_listLock itself;
// the result tells only whether the socket was found.
template <class Touch>
bool Quill_Session::WithSocket(int id, Touch touch)
{
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return false;
    SocketRef r = FindSocket(id);
    if (r)
        touch(*r);
    m_threads->UnlockRWLock(m_listLock);
    return r != nullptr;
}

template <class Touch>
bool Quill_Session::WithConnection(int id, const NetworkAddress& peer, Touch touch)
{
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return false;
    SocketRef r = FindConnection(id, peer);
    if (r)
        touch(*r);
    m_threads->UnlockRWLock(m_listLock);
    return r != nullptr;
}

bool Quill_Session::HasSocket(int id)
{
    return WithSocket(id, [](NetworkSocket&) {});
}

bool Quill_Session::HasConnection(int id, const NetworkAddress& peer)
{
    return WithConnection(id, peer, [](NetworkSocket&) {});
}

// Lists every open connection of a listener id, and returns true even when there are none, so an
// empty list with true means no connections.
bool Quill_Session::GetConnectionAddresses(int id, std::vector<NetworkAddress>& out)
{
    out.clear();
    if (!m_listLock || !m_threads->ReadLock(m_listLock))
        return false;
    for (const SocketRef& r : m_connections) {
        if (r->id == id && !r->closing.load())
            out.push_back(r->peerAddress);
    }
    m_threads->UnlockRWLock(m_listLock);
    return true;
}

bool Quill_Session::GetSocketType(int id, int& type)
{
    return WithSocket(id, [&](NetworkSocket& r) { type = r.type; });
}

bool Quill_Session::GetLocalAddress(int id, NetworkAddress& out)
{
    // Written here, so the lock is taken for writing.
    if (!m_listLock || !m_threads->WriteLock(m_listLock))
        return false;
    // getsockname reports the port the system chose when the socket was bound to port 0; the
    // cached address is kept if the call fails or the handle is gone.
    SocketRef r = FindSocket(id);
    if (r) {
        sockaddr_in a{};
        socklen_t length = sizeof(a);
        if (r->GetHandle() >= 0 && getsockname(r->GetHandle(), reinterpret_cast<sockaddr*>(&a), &length) == 0)
            r->localAddress = NetworkAddress(a);
        out = r->localAddress;
    }
    m_threads->UnlockRWLock(m_listLock);
    return r != nullptr;
}

bool Quill_Session::GetConnectionLocalAddress(int id, const NetworkAddress& peer, NetworkAddress& out)
{
    return WithConnection(id, peer, [&](NetworkSocket& r) { out = r.localAddress; });
}

bool Quill_Session::GetPeerAddress(int id, NetworkAddress& out)
{
    return WithSocket(id, [&](NetworkSocket& r) { out = r.peerAddress; });
}

bool Quill_Session::GetSocketOptions(int id, int& options)
{
    return WithSocket(id, [&](NetworkSocket& r) { options = r.options.load(); });
}

bool Quill_Session::GetConnectionOptions(int id, const NetworkAddress& peer, int& options)
{
    return WithConnection(id, peer, [&](NetworkSocket& r) { options = r.options.load(); });
}

// Takes over the caller's use of the record and releases it; the stored mask only gains bits here
// and never loses them.
bool Quill_Session::AddOptions(const SocketRef& record, int bits)
{
    if (!record)
        return false;
    record->options |= bits;
    const bool ok = NetworkSocket::SetOptionStates(record->GetHandle(), record->type, bits);
    Unuse(record);
    return ok;
}

bool Quill_Session::SetSocketOptions(int id, int bits)
{
    return AddOptions(UseSocket(id), bits);
}

bool Quill_Session::SetConnectionOptions(int id, const NetworkAddress& peer, int bits)
{
    return AddOptions(UseConnection(id, peer), bits);
}

bool Quill_Session::GetSocketFlags(int id, int& flags)
{
    return WithSocket(id, [&](NetworkSocket& r) { flags = r.flags.load(); });
}

bool Quill_Session::SetSocketFlags(int id, int flags)
{
    // Flags are stored atomically under the read lock only, then Wake lets the I/O thread notice
    // the change.
    const bool ok = WithSocket(id, [&](NetworkSocket& r) { r.flags = flags; });
    Wake();
    return ok;
}

bool Quill_Session::GetConnectionFlags(int id, const NetworkAddress& peer, int& flags)
{
    return WithConnection(id, peer, [&](NetworkSocket& r) { flags = r.flags.load(); });
}

bool Quill_Session::SetConnectionFlags(int id, const NetworkAddress& peer, int flags)
{
    const bool ok = WithConnection(id, peer, [&](NetworkSocket& r) { r.flags = flags; });
    Wake();
    return ok;
}

// ---------------------------------------------------------------- sending

void Quill_Session::DropOutgoing(NetworkSocket& record)
{
    // The handle is closed before the queue is emptied, and NoteQueued then subtracts the dropped
    // bytes from the session total.
    record.CloseHandle();
    std::lock_guard<std::mutex> lock(record.sendMutex);
    record.outgoing.Clear();
    NoteQueued(record);
}

// Called with sendMutex held; it applies the change since the last note to m_queuedSendTotal, so
// the total stays the sum over all records: a record noted at 300 bytes that now holds 100 adds
// -200.
void Quill_Session::NoteQueued(NetworkSocket& record)
{
    const std::size_t now = record.outgoing.GetBytes();
    m_queuedSendTotal += static_cast<long long>(now) - static_cast<long long>(record.queuedBytes.load());
    record.queuedBytes = now;
}

bool Quill_Session::SendOnStream(const SocketRef& record, bool connection, int type, const void* data, int length,
                                 int* sent, const std::shared_ptr<SendShare>& chargeTo, bool admitted)
{
    // The total includes the header; SendMessage has already bounded the length, so it cannot pass
    // maxMessageLength.
    const int total = length + kMessageHeaderSize;
    SendQueue::Status status;
    std::size_t now = 0;
    {
        std::lock_guard<std::mutex> lock(record->sendMutex);
        // Once a write has failed the stream is closing, and every later send on it is refused at
        // once.
        if (record->sendFailed.load())
            return false;
        // queued is measured before this write, so the failure check below can tell whether
        // earlier messages were already waiting.
        const long long queued = static_cast<long long>(record->outgoing.GetBytes());
        const long long own = static_cast<long long>(record->outgoing.GetOwnBytes());
        const long long all = m_queuedSendTotal.load();
        // Another party's message past its share, or past the bound of all
        // queues, is refused: the recipient keeps its connection.
        if (chargeTo && !admitted && (!chargeTo->HasRoomFor(static_cast<std::size_t>(total)) ||
                         (all > 0 && all + total > m_settings.maxQueuedSendTotal))) {
            if (sent)
                *sent = 0;
            return false;
        }
        // A peer that does not read what is its own loses its connection,
        // not our time.
        if (!chargeTo && own > 0 &&
            (own + total > m_settings.maxQueuedSendBytes || all + total > m_settings.maxQueuedSendTotal)) {
            // With the peer's own bytes already waiting past a limit, the stream fails without any
            // write; the first own message on a queue that holds none always gets a write attempt.
            status = SendQueue::kFailed;
        } else {
            NetworkSocket& s = *record;
            s.sendBuffer.resize(static_cast<std::size_t>(total));
            NetworkEvent::WriteHeader(s.sendBuffer.data(), type, total);
            if (length > 0)
                std::memcpy(s.sendBuffer.data() + kMessageHeaderSize, data, static_cast<std::size_t>(length));
            // Write may send part and queue the rest; now is read back as the count of bytes that
            // went out.
            status = s.outgoing.Write(s.GetHandle(), s.sendBuffer.data(), s.sendBuffer.size(), now, chargeTo);
            // A failed first write with nothing out leaves the framing whole.
            if (status == SendQueue::kFailed && now == 0 && queued == 0) {
                s.outgoing.Clear();
                NoteQueued(s);
                if (sent)
                    *sent = 0;
                return false;
            }
        }
        if (status == SendQueue::kFailed) {
            // A failure partway through leaves part of a message on the wire, so the stream is
            // marked failed, its queue dropped and, below, a close requested.
            record->sendFailed = 1;
            record->outgoing.Clear();
        }
        NoteQueued(*record);
    }
    // On failure, sent reports only the bytes that went out; otherwise the whole message counts as
    // sent, even if part of it is still queued.
    if (sent)
        *sent = status == SendQueue::kFailed ? static_cast<int>(now) : total;
    if (status == SendQueue::kFailed) {
        RequestClose(record, connection, false);
        return false;
    }
    // Pending means bytes are waiting in the queue, so the I/O thread is woken to flush them.
    if (status == SendQueue::kPending)
        Wake();
    return true;
}

bool Quill_Session::Send(int id, int type, const void* data, int length, const NetworkAddress& to, int* sent,
                         unsigned char /*flag*/, const std::shared_ptr<SendShare>& chargeTo)
{
    return SendMessage(id, type, data, length, to, sent, chargeTo, false);
}

bool Quill_Session::Relay(int id, int type, const void* data, int length, const std::vector<NetworkAddress>& to,
                          const std::shared_ptr<SendShare>& share)
{
    if (!share || length < 0 || length > m_settings.maxMessageLength - kMessageHeaderSize || (length > 0 && !data))
        return false;
    // The copies are weighed together: one refused after another went out
    // would reach only part of the group. What the I/O thread sends
    // meanwhile only makes more room.
    const long long all = static_cast<long long>(to.size()) * (length + kMessageHeaderSize);
    const long long queued = m_queuedSendTotal.load();
    if (!share->HasRoomFor(static_cast<std::size_t>(all)) ||
        (queued > 0 && queued + all > m_settings.maxQueuedSendTotal))
        return false;
    // Each copy is sent as admitted, which skips both limit checks in SendOnStream; a copy that
    // fails does not change the result.
    for (const NetworkAddress& peer : to)
        SendMessage(id, type, data, length, peer, nullptr, share, true);
    return true;
}

bool Quill_Session::SendMessage(int id, int type, const void* data, int length, const NetworkAddress& to, int* sent,
                                const std::shared_ptr<SendShare>& chargeTo, bool admitted)
{
    // The payload plus the header may not exceed maxMessageLength, and a null data pointer is
    // accepted only for an empty payload.
    if (length < 0 || length > m_settings.maxMessageLength - kMessageHeaderSize || (length > 0 && !data))
        return false;
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    const int total = length + kMessageHeaderSize;
    bool ok = false;

    // With queued sending, the message is built now and handed to the I/O thread as a send
    // request; true then means only that it was queued.
    if (r->flags.load() & kFlagQueuedSend) {
        std::uint8_t* message = NetworkEvent::BuildMessage(type, data, length);
        // If the build or the lock fails, the buffer is freed here, since no request owns it.
        if (message && m_threads->WriteLock(m_listLock)) {
            SendRequest request;
            request.event = MakeEvent(kEventSendRequest, id, nullptr, to);
            request.event.SetMessage(message);
            m_sendRequests.push_back(std::move(request));
            m_threads->UnlockRWLock(m_listLock);
            Wake();
            ok = true;
        } else {
            NetworkEvent::FreeMessageBuffer(message);
        }
        Unuse(r);
        return ok;
    }

    // A datagram is framed in the record's sendBuffer under sendMutex and sent to the given
    // address, whatever peer is stored.
    if (r->type == kSocketDatagram) {
        std::lock_guard<std::mutex> lock(r->sendMutex);
        r->sendBuffer.resize(static_cast<std::size_t>(total));
        NetworkEvent::WriteHeader(r->sendBuffer.data(), type, total);
        if (length > 0)
            std::memcpy(r->sendBuffer.data() + kMessageHeaderSize, data, static_cast<std::size_t>(length));
        // A full socket drops the datagram, as the network may.
        const ssize_t n = sendto(r->GetHandle(), r->sendBuffer.data(), static_cast<std::size_t>(total),
                                 MSG_NOSIGNAL | MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to.GetSockAddr()),
                                 sizeof(sockaddr_in));
        ok = n >= 0;
        if (ok && sent)
            *sent = static_cast<int>(n);
    } else if (r->type == kSocketStream && r->connected.load()) {
        // A connected stream sends only to its own peer; any other address gives false without an
        // error.
        if (r->peerAddress == to)
            ok = SendOnStream(r, false, type, data, length, sent, chargeTo, admitted);
    } else if (r->type == kSocketStream) {
        // An unconnected stream socket is a listener, so the message goes to its accepted
        // connection with that peer address.
        SocketRef c = UseConnection(id, to);
        if (c)
            ok = SendOnStream(c, true, type, data, length, sent, chargeTo, admitted);
        Unuse(c);
    }
    Unuse(r);
    return ok;
}

// ---------------------------------------------------------------- by hand

bool Quill_Session::WaitReadable(int handle, int timeoutMs)
{
    // POLLHUP and POLLERR count as readable, so the read that follows sees the end or the error; a
    // timeout of 0 only checks.
    pollfd p{handle, POLLIN, 0};
    const int r = poll(&p, 1, timeoutMs);
    return r > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool Quill_Session::Connect(int id, const NetworkAddress& to)
{
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    bool ok = false;
    // A blocking socket connects here and now; a non-blocking one only queues a connect request
    // for the I/O thread.
    if (!(r->options.load() & kOptionNonBlocking)) {
        // A blocking connect would wait out the system's time-out: connect
        // without blocking and wait for the answer as long as the settings say.
        const int handle = r->GetHandle();
        NetworkSocket::ApplyOption(handle, r->type, kOptionNonBlocking, true);
        int result = connect(handle, reinterpret_cast<const sockaddr*>(&to.GetSockAddr()), sizeof(sockaddr_in));
        // EINTR is treated like EINPROGRESS, since the connect goes on in the background; success
        // is read from SO_ERROR once the socket becomes writable within connectTimeoutMs.
        if (result != 0 && (errno == EINPROGRESS || errno == EINTR)) {
            pollfd p{handle, POLLOUT, 0};
            if (poll(&p, 1, m_settings.connectTimeoutMs) > 0) {
                int error = 0;
                socklen_t length = sizeof(error);
                if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                    result = 0;
            }
        }
        // Blocking mode is restored whether or not the connect succeeded.
        NetworkSocket::ApplyOption(handle, r->type, kOptionNonBlocking, false);
        if (result == 0 && m_threads->WriteLock(m_listLock)) {
            r->peerAddress = to;
            r->connected = 1;
            m_threads->UnlockRWLock(m_listLock);
            // Connected, the stream is for the I/O thread to read.
            Wake();
            ok = true;
        }
    } else if (m_threads->WriteLock(m_listLock)) {
        // Only one pending connect request is kept per socket id; a second request returns false.
        const bool waiting = std::any_of(m_connectRequests.begin(), m_connectRequests.end(),
                                         [id](const ConnectRequest& c) { return c.id == id; });
        if (!waiting) {
            m_connectRequests.push_back(ConnectRequest{id, to});
            ok = true;
        }
        m_threads->UnlockRWLock(m_listLock);
        Wake();
    }
    Unuse(r);
    return ok;
}

Quill_Session::SocketRef Quill_Session::AcceptInto(const SocketRef& listener, int& error)
{
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    // accept4 sets close-on-exec in the same call, and errno is passed back through error on
    // failure.
    const int handle = accept4(listener->GetHandle(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (handle < 0) {
        error = errno;
        return nullptr;
    }
    SocketRef c = std::make_shared<NetworkSocket>();
    c->handle = handle;
    c->type = kSocketStream;
    // The connection takes the listener's id and copies its flags and options; it is told apart
    // from its siblings only by its peer address.
    c->id = listener->id;
    c->flags = listener->flags.load();
    c->options = listener->options.load();
    c->accepted = 1;
    c->connected = 1;
    c->peerAddress = NetworkAddress(peer);
    c->stream.SetMaxMessageLength(m_settings.maxMessageLength);
    // With admission on, the connection starts unadmitted, stamped with its accept time, and
    // limited to the smaller of the two lengths; a stranger limit of 256 against 65536 gives 256.
    if (c->flags.load() & kFlagAdmission) {
        c->admitted = 0;
        c->acceptedAtMs = Core::GetTimeMs();
        c->stream.SetMaxMessageLength(std::min(m_settings.maxUnadmittedMessageLength, m_settings.maxMessageLength));
    }
    // The listener's local address is read under the lock because GetLocalAddress may rewrite it.
    if (m_threads->ReadLock(m_listLock)) {
        c->localAddress = listener->localAddress;
        m_threads->UnlockRWLock(m_listLock);
    }
    // An accepted socket does not inherit non-blocking mode on Linux.
    NetworkSocket::ApplyOptions(handle, kSocketStream, c->options.load());
    return c;
}

bool Quill_Session::Accept(int id, NetworkAddress& peer)
{
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    bool ok = false;
    if (!(r->flags.load() & kFlagAutoReceive)) {
        // A blocking listener waits up to receiveTimeoutMs for a connection, while a non-blocking
        // one only checks.
        const bool blocking = !(r->options.load() & kOptionNonBlocking);
        if (WaitReadable(r->GetHandle(), blocking ? m_settings.receiveTimeoutMs : 0)) {
            int error = 0;
            SocketRef c = AcceptInto(r, error);
            if (c && m_threads->WriteLock(m_listLock)) {
                m_connections.push_back(c);
                m_threads->UnlockRWLock(m_listLock);
                Wake();
                peer = c->peerAddress;
                ok = true;
            }
        }
    }
    Unuse(r);
    return ok;
}

bool Quill_Session::ReceiveStreamByHand(const SocketRef& record, std::vector<NetworkEvent>& out, bool blocking)
{
    const int timeout = blocking ? m_settings.receiveTimeoutMs : 0;
    Core::Stopwatch waited;
    waited.Start();
    int got = 0;
    // receiveMutex is held for the whole read, so readers of this stream never interleave their
    // bytes.
    std::lock_guard<std::mutex> lock(record->receiveMutex);
    for (;;) {
        // Each wait gets only what is left of the one timeout, so several partial reads together
        // still end within receiveTimeoutMs.
        if (!WaitReadable(record->GetHandle(), RemainingMs(waited, timeout)))
            break;
        const std::size_t before = out.size();
        const StreamReceiveBuffer::Status status = ReadStream(record, out);
        got += static_cast<int>(out.size() - before);
        // A closed or malformed stream ends the loop, but the messages read before it are still
        // returned in out.
        if (status != StreamReceiveBuffer::kOpen)
            break;
        // A message begun is read to its end; the bytes after it wait.
        if (got > 0 && !record->stream.IsInsideMessage())
            break;
    }
    return got > 0;
}

bool Quill_Session::ReceiveDatagrams(const SocketRef& record, std::vector<NetworkEvent>& out, bool blocking,
                                     std::uint8_t* scratch, std::size_t scratchSize)
{
    const int timeout = blocking ? m_settings.receiveTimeoutMs : 0;
    Core::Stopwatch waited;
    waited.Start();
    const std::size_t before = out.size();
    std::lock_guard<std::mutex> lock(record->receiveMutex);
    // Loops until at least one datagram is kept, because malformed ones are dropped; a
    // non-blocking call makes a single pass.
    while (out.size() == before) {
        if (!WaitReadable(record->GetHandle(), RemainingMs(waited, timeout)))
            break;
        // By-hand reads pass counted as false, so they are not charged to the queued-message
        // store.
        IoReadDatagrams(record, out, scratch, scratchSize, kDatagramsPerPass, false);
        if (!blocking)
            break;
    }
    return out.size() > before;
}

bool Quill_Session::Receive(int id, std::vector<NetworkEvent>& out)
{
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    // Auto-receive sockets cannot be read by hand, and false is returned at once.
    if (r->flags.load() & kFlagAutoReceive) {
        Unuse(r);
        return false;
    }
    const bool blocking = !(r->options.load() & kOptionNonBlocking);
    bool ok = false;
    if (r->type == kSocketDatagram) {
        // The scratch buffer is made per call, so concurrent receives never share it.
        std::vector<std::uint8_t> scratch(kDatagramScratch);
        ok = ReceiveDatagrams(r, out, blocking, scratch.data(), scratch.size());
    } else if (r->connected.load()) {
        ok = ReceiveStreamByHand(r, out, blocking);
    } else {
        // For a listener, every open connection with its id is pinned by its use count and then
        // polled together with the others.
        std::vector<SocketRef> connections;
        if (m_threads->ReadLock(m_listLock)) {
            for (const SocketRef& c : m_connections) {
                if (c->id == id && !c->closing.load()) {
                    ++c->useCount;
                    connections.push_back(c);
                }
            }
            m_threads->UnlockRWLock(m_listLock);
        }
        if (!connections.empty()) {
            Core::Stopwatch waited;
            waited.Start();
            const int timeout = blocking ? m_settings.receiveTimeoutMs : 0;
            // Polling repeats while nothing has been read and time remains, as when a ready socket
            // held only part of a message; a poll error or timeout ends it.
            do {
                std::vector<pollfd> fds;
                for (const SocketRef& c : connections)
                    fds.push_back(pollfd{c->GetHandle(), POLLIN, 0});
                if (poll(fds.data(), fds.size(), RemainingMs(waited, timeout)) <= 0)
                    break;
                for (std::size_t i = 0; i < fds.size(); ++i) {
                    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                        ok = ReceiveStreamByHand(connections[i], out, false) || ok;
                }
            } while (!ok && RemainingMs(waited, timeout) > 0);
        }
        for (const SocketRef& c : connections)
            Unuse(c);
    }
    Unuse(r);
    return ok;
}

void Quill_Session::DispatchEvents(std::vector<NetworkEvent>& events)
{
    for (NetworkEvent& e : events)
        DispatchEvent(&e);
}

// Frees each event's message and empties the list, for events the caller does not dispatch.
void Quill_Session::ReleaseEventMessages(std::vector<NetworkEvent>& events)
{
    for (NetworkEvent& e : events)
        e.FreeMessage();
    events.clear();
}

// ---------------------------------------------------------------- events

void Quill_Session::DispatchEvent(NetworkEvent* event)
{
    if (!event)
        return;
    if (event->kind == kEventMessageReceived) {
        // For a received message, the handler's return decides who owns the buffer: true, or no
        // handler at all, frees it here, while false hands it to the handler.
        const bool release = event->handler ? event->handler(event) : true;
        if (release)
            event->FreeMessage();
        else
            // The handler took the buffer; nobody here may free it again.
            event->ForgetMessage();
        return;
    }
    // For other kinds, the handler's result is ignored and no buffer is freed here.
    if (event->handler)
        event->handler(event);
}

void Quill_Session::ProcessEvents(int maxMs, int returnWhenIdleAfterMs, int& delivered, int& remaining)
{
    m_events.ProcessEvents(maxMs, returnWhenIdleAfterMs, delivered, remaining);
}

bool Quill_Session::PostEvent(const NetworkEvent& event, PAL::Thread* thread)
{
    return m_events.PushFromThread(event, thread);
}

// ---------------------------------------------------------------- discovery and server

NetworkAddress Quill_Session::GetBroadcastDestination(int port, int scope) const
{
    NetworkAddress destination;
    std::uint32_t ip = m_hostAddress.GetIp();
    in_addr given{};
    // A configured broadcast address that parses as IPv4 wins over the computed one.
    if (!m_settings.broadcastAddress.empty() && inet_pton(AF_INET, m_settings.broadcastAddress.c_str(), &given) == 1) {
        ip = given.s_addr;
    } else {
        unsigned char* bytes = reinterpret_cast<unsigned char*>(&ip);
        if (scope >= 1 && scope <= 3) {
            for (int i = 4 - scope; i < 4; ++i)
                bytes[i] = 255;
        } else {
            ip = 0xffffffffu;
        }
    }
    destination.SetIp(ip);
    destination.SetPort(port);
    return destination;
}

bool Quill_Session::StartBroadcast(int port, int scope, int intervalMs, int type, const void* data, int length,
                                   int priority)
{
    std::lock_guard<std::mutex> lock(m_broadcastMutex);
    if (m_broadcast || !m_running.load())
        return false;
    // The payload must leave room for the header within 0xffff bytes, and data may be null only
    // when the payload is empty.
    if (length < 0 || length > 0xffff - kMessageHeaderSize || (length > 0 && !data))
        return false;
    // CreateSocket reports failure as null, and it has already queued the close of a half-made
    // socket.
    if (!CreateSocket(kSocketBroadcaster, kSocketDatagram, NetworkAddress(),
                      0, kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking))
        return false;
    m_threads->WriteLock(m_listLock);
    SocketRef socket = FindSocket(kSocketBroadcaster);
    const NetworkAddress destination = GetBroadcastDestination(port, scope);
    if (socket)
        socket->peerAddress = destination;
    m_threads->UnlockRWLock(m_listLock);
    std::uint8_t* packet = NetworkEvent::BuildMessage(type, data, length);
    // On any failure once the socket exists, the socket is closed, so a later StartBroadcast can
    // create kSocketBroadcaster again.
    if (!socket || !packet) {
        NetworkEvent::FreeMessageBuffer(packet);
        CloseSocket(kSocketBroadcaster, false);
        return false;
    }
    auto broadcast = std::make_shared<Quill_Broadcast_Data>(socket, packet, destination, intervalMs);
    // The thread gets a heap pair of the shared data and the session; its own copy keeps the data
    // alive after m_broadcast is reset.
    auto* holder = new (__FILE__, __LINE__) std::pair<std::shared_ptr<Quill_Broadcast_Data>, Quill_Session*>(
        broadcast, this);
    // The alive count is raised before the thread starts, so Stop cannot miss a thread that is
    // just beginning.
    ++m_broadcastersAlive;
    PAL::Thread* thread = m_threads->CreateThread(&Quill_Session::BroadcastThread, nullptr, holder, priority, false);
    if (!thread) {
        delete holder;
        --m_broadcastersAlive;
        broadcast.reset();
        CloseSocket(kSocketBroadcaster, false);
        return false;
    }
    // The thread pointer is set before m_broadcast is published, and Stop and StopBroadcast reach
    // it only through m_broadcast.
    broadcast->SetThread(thread);
    m_broadcast = broadcast;
    return true;
}

void Quill_Session::BroadcastThread(PAL::Thread* thread)
{
    auto* holder = static_cast<std::pair<std::shared_ptr<Quill_Broadcast_Data>, Quill_Session*>*>(thread->GetData());
    Quill_Session* session = holder->second;
    // Run returns once the thread is told to stop; deleting the holder drops this thread's share
    // of the data, and whoever holds the last share lowers the socket's use count in the
    // destructor.
    holder->first->Run(thread);
    delete holder;
    thread->SetData(nullptr);
    // Last act: the session may go once no broadcaster is alive.
    --session->m_broadcastersAlive;
}

bool Quill_Session::UpdateBroadcast(const void* data, int length)
{
    std::lock_guard<std::mutex> lock(m_broadcastMutex);
    if (!m_broadcast || (length > 0 && !data))
        return false;
    // Update takes the data's own mutex, so the new payload lands between two sends.
    return m_broadcast->Update(data, length);
}

bool Quill_Session::StopBroadcast()
{
    std::lock_guard<std::mutex> lock(m_broadcastMutex);
    if (!m_broadcast)
        return false;
    {
        // As in Stop, the stop request is made under the data mutex, so it falls between two
        // sends.
        std::lock_guard<std::mutex> dataLock(m_broadcast->GetMutex());
        m_threads->StopThread(m_broadcast->GetThread(), false);
    }
    m_broadcast.reset();
    // The socket stays in use until the thread has let go of it.
    CloseSocket(kSocketBroadcaster, false);
    return true;
}

bool Quill_Session::IsBroadcasting()
{
    std::lock_guard<std::mutex> lock(m_broadcastMutex);
    return m_broadcast != nullptr;
}

bool Quill_Session::OpenBroadcastListener(int port)
{
    // The listener is auto-receive, so its datagrams arrive as events and a by-hand Receive
    // refuses it.
    return CreateSocket(kSocketBroadcastListener, kSocketDatagram, NetworkAddress(nullptr, port), kFlagAutoReceive,
                        kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking) != nullptr;
}

bool Quill_Session::CloseBroadcastListener(bool wait)
{
    return CloseSocket(kSocketBroadcastListener, wait);
}

bool Quill_Session::StartServer(const NetworkAddress& bindAddress, int backlog, int, int)
{
    // m_serverFlag refuses a second server; it is set only after both the bind and the listen
    // succeed, and the socket is closed on a failed listen.
    if (m_serverFlag.load())
        return false;
    if (!CreateSocket(kSocketServer, kSocketStream, bindAddress, kFlagAutoReceive, kOptionNonBlocking))
        return false;
    m_serverBacklog = backlog;
    if (!Listen(kSocketServer, backlog)) {
        CloseSocket(kSocketServer, false);
        return false;
    }
    m_serverFlag = 1;
    return true;
}

bool Quill_Session::StopServer(bool wait)
{
    // The flag stays set if there is no server socket to close.
    if (!CloseSocket(kSocketServer, wait))
        return false;
    m_serverFlag = 0;
    return true;
}

// ---------------------------------------------------------------- reading

std::size_t Quill_Session::ReadAllowance(const NetworkSocket& record) const
{
    // A stranger is read for its one message (and a second, which ends it)
    // whatever waits: its cost is bounded by the connection limit.
    if (!record.admitted.load()) {
        const int read = record.strangerMessages.load();
        // A stranger that has read none may read 2, after one it may read 1, and after two it may
        // read none; admitted records get whatever the queued store allows.
        return read < 2 ? static_cast<std::size_t>(2 - read) : 0;
    }
    return m_queued->Allowance(record);
}

StreamReceiveBuffer::Status Quill_Session::ReadStream(const SocketRef& record, std::vector<NetworkEvent>& out,
                                                      std::size_t maxMessages, bool counted)
{
    std::vector<std::uint8_t*> messages;
    // A stranger's bytes are bounded by its message length instead.
    const std::size_t maxBytes = counted && record->admitted.load() ? m_queued->ByteRoom() : SIZE_MAX;
    StreamReceiveBuffer::Status status = record->stream.Receive(record->GetHandle(), messages, maxMessages, maxBytes);
    // The stream that would pass the session's total is the one to go.
    if (status == StreamReceiveBuffer::kOpen && !CountBuffered(*record))
        status = StreamReceiveBuffer::kMalformed;
    if (!record->admitted.load()) {
        const int allowed = m_settings.admissionMessageType;
        // A stranger's first message passes only with the admission type, or with any type when
        // that setting is negative; a wrong first message or any later one frees the rest, sets
        // strangerMessages to 2 and marks the stream malformed.
        for (std::size_t i = 0; i < messages.size(); ++i) {
            if (record->strangerMessages.load() == 0 &&
                (allowed < 0 || NetworkEvent::ReadHeaderType(messages[i]) == allowed)) {
                ++record->strangerMessages;
                continue;
            }
            for (std::size_t j = i; j < messages.size(); ++j)
                NetworkEvent::FreeMessageBuffer(messages[j]);
            messages.resize(i);
            record->strangerMessages = 2;
            status = StreamReceiveBuffer::kMalformed;
            break;
        }
    }
    for (std::uint8_t* m : messages) {
        NetworkEvent e = MakeEvent(kEventMessageReceived, record->id, record, record->peerAddress);
        e.SetMessage(m);
        // Only counted reads charge the event's length to the queued store.
        if (counted)
            e.queued = QueuedMessages::Count(m_queued, record, static_cast<std::size_t>(e.messageLength));
        out.push_back(std::move(e));
    }
    return status;
}

bool Quill_Session::IoReadDatagrams(const SocketRef& record, std::vector<NetworkEvent>& out, std::uint8_t* scratch,
                                    std::size_t scratchSize, int most, bool counted)
{
    // Reads at most `most` datagrams; it returns false once the socket is drained or the allowance
    // runs out, and true when the count is reached, so the caller may read again.
    for (int i = 0; i < most; ++i) {
        // The bytes of the datagrams read meanwhile count too.
        if (counted && ReadAllowance(*record) == 0)
            return false;
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        // One recvfrom reads one whole datagram; a larger one is cut to scratchSize, and its
        // header then claims more than was read, so it is dropped below.
        const ssize_t r = recvfrom(record->GetHandle(), scratch, scratchSize, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &length);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            // Nothing more, or an error: a datagram socket stays open.
            return false;
        }
        // Empty, short, truncated or lying datagrams are dropped; the socket
        // stays open for the honest ones.
        if (r < kMessageHeaderSize)
            continue;
        const std::int32_t total = NetworkEvent::ReadHeaderLength(scratch);
        // A header claiming more than was read is dropped, while one claiming less keeps only that
        // many bytes and ignores the rest.
        if (total < kMessageHeaderSize || total > r || total > m_settings.maxMessageLength)
            continue;
        std::uint8_t* message = NetworkEvent::AllocateMessageBuffer(static_cast<std::size_t>(total));
        if (!message)
            continue;
        std::memcpy(message, scratch, static_cast<std::size_t>(total));
        // Datagram events carry the sender's address, not the socket's stored peer.
        NetworkEvent e = MakeEvent(kEventMessageReceived, record->id, record, NetworkAddress(from));
        e.SetMessage(message);
        if (counted)
            e.queued = QueuedMessages::Count(m_queued, record, static_cast<std::size_t>(total));
        out.push_back(std::move(e));
    }
    return true;
}

} // namespace Network
