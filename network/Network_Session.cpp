/*
 * Runs a session of IPv4 stream and datagram sockets held as shared records in m_sockets, looked
 * up by id, and m_connections, by id and peer, both under m_listLock. Callers pin a record with
 * UseSocket or UseConnection and release it with Unuse. Closes, queued sends and non-blocking
 * connects become requests the I/O thread carries out, a close only once no caller holds the
 * record. Each pass runs them under the write lock, polls the chosen sockets and turns what is
 * ready into events for m_events. Sockets without auto-receive are served by hand, and a separate
 * thread may broadcast.
 */
#include "network/Network_Session.h"

#include "core/Core_Stopwatch.h"
#include "network/Network_BroadcastData.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Network {

namespace {

// Largest datagram payload of IPv4 plus its header, and a bit to spare.
constexpr std::size_t kDatagramScratch = 65536;
// Work per readiness of one socket in one pass, so one busy socket cannot
// starve the others.
constexpr int kDatagramsPerPass = 64;
// Connections taken per readiness of a listener in one pass, for the same reason.
constexpr int kAcceptsPerPass = 16;

double ElapsedMs(const Core::Stopwatch& watch)
{
    return watch.GetElapsedMs();
}

// Time left of limitMs, rounded up so a poll given it does not return early. Example: a limit of
// 100 with 99.5 ms gone leaves 1; once the limit is reached it is 0, and a poll with 0 only
// checks. A limit of 0 therefore means one check without waiting.
int RemainingMs(const Core::Stopwatch& watch, int limitMs)
{
    const double left = limitMs - watch.GetElapsedMs();
    return left > 0.0 ? static_cast<int>(left + 0.999) : 0;
}

} // namespace

// Working state of the I/O thread.
struct IoState {
    // One socket to poll in a pass. For merges wishes per record, so each handle is polled once.
    struct Entry {
        std::shared_ptr<NetworkSocket> record;
        bool read = false;
        bool write = false;
    };
    // Rebuilt each pass; entries[i] matches fds[i].
    std::vector<Entry> entries;
    std::vector<pollfd> fds;
    std::vector<NetworkEvent> out;
    std::vector<std::uint8_t> scratch;
    // Times the gap since the last idle sleep, while overslept is how far that sleep ran past
    // m_selectTimeoutMs. Together they decide whether an idle pass sleeps again or only yields.
    Core::Stopwatch idle;
    double overslept = 0.0;

    Entry& For(const std::shared_ptr<NetworkSocket>& record)
    {
        for (Entry& e : entries) {
            if (e.record == record)
                return e;
        }
        entries.push_back(Entry{record});
        return entries.back();
    }
};

Quill_Session::Quill_Session() = default;

// Stop returns false at once when the session is not running.
Quill_Session::~Quill_Session()
{
    Stop();
}

// ---------------------------------------------------------------- life cycle

bool Quill_Session::Start(const Core::String& name, const Core::String& password, unsigned char passwordFlag,
                          NetworkEventHandler handler, int priority, unsigned char threadedDelivery,
                          int maxEventThreads, int idleSleepMs, int selectTimeoutMs)
{
    // A session starts once. A second Start while running, or while an I/O thread still exists,
    // fails without changing anything.
    if (m_running.load() || m_ioThread)
        return false;

    // At most 255 bytes are written, so the last byte stays 0 and the name ends even when cut
    // short. If gethostname fails, the name is empty.
    char hostName[256] = {};
    if (gethostname(hostName, 255) != 0)
        hostName[0] = 0;
    m_hostName = hostName;
    std::uint32_t ip = 0;
    // A configured host address wins. Otherwise the host name is resolved to IPv4 and the first
    // result is taken. A failed resolution ends Start before any thread or lock exists.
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

    // Every lock and thread below comes from the event queue's thread manager.
    m_threads = &m_events.GetThreadManager();
    // Event delivery is started first. If it fails, m_threads is reset and nothing else has been
    // made.
    if (!m_events.Start(&Quill_Session::DispatchEvent, threadedDelivery != 0, maxEventThreads, priority,
                        idleSleepMs)) {
        m_threads = nullptr;
        return false;
    }
    // Each object is made only if the one before it exists, so testing the last one is enough, and
    // the clean-up destroys whichever were made.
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
    // A negative time-out counts as 0: idle passes then only yield, and poll returns at once.
    m_selectTimeoutMs = selectTimeoutMs < 0 ? 0 : selectTimeoutMs;
    m_ioDone = false;
    m_running = 1;
    // The session goes in as the thread's data, and IoThread takes it back from there.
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
    // Delivered straight on the calling thread, not through the queue.
    NetworkEvent started = MakeEvent(kEventSessionStarted, -1, nullptr, NetworkAddress());
    DeliverNow(started);
    return true;
}

// Tears down in order: broadcaster, I/O thread, callers still inside an operation, every record,
// then event delivery. The compare-and-swap lets exactly one caller past; others, and a session
// never started, get false.
bool Quill_Session::Stop()
{
    unsigned char expected = 1;
    if (!m_running.compare_exchange_strong(expected, 0))
        return false;

    // The broadcaster ends before its socket is closed.
    {
        std::lock_guard<std::mutex> lock(m_broadcastMutex);
        if (m_broadcast) {
            std::lock_guard<std::mutex> dataLock(m_broadcast->GetMutex());
            m_threads->StopThread(m_broadcast->GetThread(), false);
        }
        m_broadcast.reset();
    }
    Core::Stopwatch waited;
    waited.Start();
    // Waits up to closeWaitMs for BroadcastThread to finish; its counter falls only as the
    // thread's last act. After that, Stop goes on regardless.
    while (m_broadcastersAlive.load() > 0 && ElapsedMs(waited) < m_settings.closeWaitMs)
        PAL::SleepThread(1, nullptr);

    if (m_ioThread) {
        // The mutex is taken before the stop request, and m_ioDone is set under it, so the signal
        // cannot be missed. The loop also covers spurious wake-ups.
        m_threads->LockMutex(m_stopMutex);
        m_threads->StopThread(m_ioThread, false);
        while (!m_ioDone)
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
    // Bounded by closeWaitMs; after that, the handles are closed even if a caller still holds a
    // record.
    while (inUse() && ElapsedMs(waited) < m_settings.closeWaitMs)
        PAL::SleepThread(1, nullptr);

    std::vector<NetworkEvent> closed;
    m_threads->WriteLock(m_listLock);
    // Every record still listed is closed now, without flushing, and gets a closed event. Pending
    // close requests are not run.
    for (const SocketRef& r : m_sockets) {
        r->CloseHandle();
        closed.push_back(MakeEvent(kEventSocketClosed, r->id, nullptr, r->peerAddress));
    }
    for (const SocketRef& r : m_connections) {
        r->CloseHandle();
        closed.push_back(MakeEvent(kEventConnectionClosed, r->id, nullptr, r->peerAddress));
    }
    m_sockets.clear();
    m_connections.clear();
    // done is set so a waiting RequestClose stops waiting.
    for (CloseRequest& c : m_closeRequests) {
        if (c.done)
            *c.done = true;
    }
    m_closeRequests.clear();
    m_connectRequests.clear();
    // Queued send messages are freed without a SendFinished event.
    for (SendRequest& s : m_sendRequests)
        s.event.FreeMessage();
    m_sendRequests.clear();
    m_threads->UnlockRWLock(m_listLock);
    // Pushed after the lock is released.
    for (NetworkEvent& e : closed)
        m_events.Push(e);

    // Delivery stops after waiting up to closeWaitMs. Whatever is still queued is then dispatched
    // here on the calling thread, so the closed events reach the handler.
    m_events.Stop(m_settings.closeWaitMs);
    NetworkEvent pending;
    while (m_events.PopFront(pending))
        DispatchEvent(&pending);

    // SessionStopped is the last event of the session and goes out directly.
    NetworkEvent stopped = MakeEvent(kEventSessionStopped, -1, nullptr, NetworkAddress());
    DeliverNow(stopped);
    return true;
}

// ---------------------------------------------------------------- helpers

NetworkEvent Quill_Session::MakeEvent(int kind, int id, const SocketRef& record, const NetworkAddress& address,
                                      unsigned char flag) const
{
    // Each event carries the handler set at Start and the session. Failure events in this code
    // pass flag 1.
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

// Runs the event on the calling thread, bypassing the queue.
void Quill_Session::DeliverNow(NetworkEvent& event)
{
    DispatchEvent(&event);
}

// The caller holds m_listLock. Closing records are skipped, so while an old record with an id is
// being closed, a new one with the same id can be created and is the one found.
Quill_Session::SocketRef Quill_Session::FindSocket(int id) const
{
    for (const SocketRef& r : m_sockets) {
        if (r->id == id && !r->closing.load())
            return r;
    }
    return nullptr;
}

// Connections are keyed by their listener's id and the peer address, and closing ones are skipped.
// The caller holds m_listLock.
Quill_Session::SocketRef Quill_Session::FindConnection(int id, const NetworkAddress& peer) const
{
    for (const SocketRef& r : m_connections) {
        if (r->id == id && r->peerAddress == peer && !r->closing.load())
            return r;
    }
    return nullptr;
}

// Pins the record: while useCount is above 0, the I/O thread leaves its close request pending, so
// the handle stays open. Every non-null result must be released with Unuse. Returns null when the
// session has no list lock, the lock fails or no open record has the id.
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

// A null record is ignored, so results of failed lookups can be released unchecked.
void Quill_Session::Unuse(const SocketRef& record)
{
    if (record)
        --record->useCount;
}

// ---------------------------------------------------------------- socket table

NetworkSocket* Quill_Session::CreateSocket(int id, int type, const NetworkAddress& bindAddress, int flags,
                                           int options)
{
    // Requires a running session. The record is listed before the system socket is made, so every
    // failure below can be undone through CloseSocket.
    if (!m_running.load() || !m_listLock || !m_threads->WriteLock(m_listLock))
        return nullptr;
    // An id already used by an open record is refused.
    if (FindSocket(id)) {
        m_threads->UnlockRWLock(m_listLock);
        return nullptr;
    }
    SocketRef record = std::make_shared<NetworkSocket>();
    record->id = id;
    record->stream.SetMaxMessageLength(m_settings.maxMessageLength);
    m_sockets.push_back(record);

    bool ok = false;
    // A type other than stream or datagram gives no socket, and the record is closed below.
    const int systemType = type == kSocketStream ? SOCK_STREAM : type == kSocketDatagram ? SOCK_DGRAM : -1;
    const int handle = systemType < 0 ? -1 : socket(AF_INET, systemType | SOCK_CLOEXEC, 0);
    if (handle >= 0) {
        record->handle = handle;
        record->type = type;
        // Before bind: address reuse and broadcast only count there.
        ok = NetworkSocket::ApplyOptions(handle, type, options) &&
             bind(handle, reinterpret_cast<const sockaddr*>(&bindAddress.GetSockAddr()), sizeof(sockaddr_in)) == 0;
    }
    // Stored even on failure, though the record is about to be closed.
    record->localAddress = bindAddress;
    record->flags = flags;
    record->options = options;
    m_threads->UnlockRWLock(m_listLock);
    if (!ok) {
        // The I/O thread removes the half-made record and reports it.
        CloseSocket(id, false);
        return nullptr;
    }
    // SocketCreated goes out directly, and only on success. The pointer returned belongs to the
    // shared record held in the list.
    NetworkEvent created = MakeEvent(kEventSocketCreated, id, nullptr, NetworkAddress());
    DeliverNow(created);
    return record.get();
}

// Queues one close per record: a record already closing, or not in the chosen list, is refused.
// Marking it closing hides it from lookups at once. With wait, the caller sleeps in 1 ms steps
// until the I/O thread marks it done, the session stops or closeWaitMs runs out. The result only
// says that the request was queued.
bool Quill_Session::RequestClose(const SocketRef& record, bool connection, bool wait)
{
    if (!record || !m_listLock || !m_threads->WriteLock(m_listLock))
        return false;
    const auto& list = connection ? m_connections : m_sockets;
    if (record->closing.load() || std::find(list.begin(), list.end(), record) == list.end()) {
        m_threads->UnlockRWLock(m_listLock);
        return false;
    }
    record->closing = 1;
    // Shared with the request, so the flag outlives the request's removal.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_closeRequests.push_back(CloseRequest{record, record->id, connection, record->peerAddress, done});
    m_threads->UnlockRWLock(m_listLock);
    if (wait) {
        Core::Stopwatch waited;
        waited.Start();
        while (!done->load() && m_running.load() && ElapsedMs(waited) < m_settings.closeWaitMs)
            PAL::SleepThread(1, nullptr);
    }
    return true;
}

// The lookup lock is released before RequestClose takes the write lock. A record closed in between
// is caught by RequestClose's own check.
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

// listening is set only when listen succeeds, which is what lets the I/O thread start accepting on
// it.
bool Quill_Session::Listen(int id, int backlog)
{
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    const bool ok = listen(r->GetHandle(), backlog) == 0;
    if (ok)
        r->listening = 1;
    Unuse(r);
    return ok;
}

// touch runs under the read lock and must not take the list lock again. The result says whether an
// open record had the id.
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

// out is cleared first. The result is true whenever the lock was taken, even if no connection was
// found.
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

// Refreshes localAddress from the system when the socket has a handle, so a socket bound to port 0
// reports the port the system chose. Without a handle, the stored address is returned.
bool Quill_Session::GetLocalAddress(int id, NetworkAddress& out)
{
    // Written here, so the lock is taken for writing.
    if (!m_listLock || !m_threads->WriteLock(m_listLock))
        return false;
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

// Takes a record pinned by UseSocket or UseConnection and releases it. Bits are only ever added to
// the stored options. The result is that of applying them to the handle, and the stored bits stay
// added even when that fails.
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

// Replaces all flags; to change one bit, read them first with GetSocketFlags.
bool Quill_Session::SetSocketFlags(int id, int flags)
{
    return WithSocket(id, [&](NetworkSocket& r) { r.flags = flags; });
}

bool Quill_Session::GetConnectionFlags(int id, const NetworkAddress& peer, int& flags)
{
    return WithConnection(id, peer, [&](NetworkSocket& r) { flags = r.flags.load(); });
}

bool Quill_Session::SetConnectionFlags(int id, const NetworkAddress& peer, int flags)
{
    return WithConnection(id, peer, [&](NetworkSocket& r) { r.flags = flags; });
}

// ---------------------------------------------------------------- sending

bool Quill_Session::SendWhole(NetworkSocket& record, const std::uint8_t* bytes, int total, int* sent)
{
    // Blocking send of the whole buffer. Partial sends continue from the new offset and EINTR
    // retries. A full socket waits for writability within what remains of sendTimeoutMs, counted
    // from the start. Any other error, or a send that takes nothing, stops it. Example: 100 bytes,
    // 60 taken, then the time runs out: *sent is 60 and the result is false.
    const int handle = record.GetHandle();
    Core::Stopwatch waited;
    waited.Start();
    int offset = 0;
    while (offset < total) {
        const ssize_t r = send(handle, bytes + offset, static_cast<std::size_t>(total - offset), MSG_NOSIGNAL);
        if (r > 0) {
            offset += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int left = RemainingMs(waited, m_settings.sendTimeoutMs);
            if (left <= 0)
                break;
            pollfd p{handle, POLLOUT, 0};
            poll(&p, 1, left);
            continue;
        }
        break;
    }
    if (sent)
        *sent = offset;
    return offset == total;
}

bool Quill_Session::Send(int id, int type, const void* data, int length, const NetworkAddress& to, int* sent,
                         unsigned char /*flag*/)
{
    // Header plus payload must fit in maxMessageLength, and data may be null only for an empty
    // payload. Example: with maxMessageLength 1024, the payload may be at most 1024 minus
    // kMessageHeaderSize.
    if (length < 0 || length > m_settings.maxMessageLength - kMessageHeaderSize || (length > 0 && !data))
        return false;
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    const int total = length + kMessageHeaderSize;
    bool ok = false;

    // A queued send only builds the message and appends a request under the write lock. True means
    // it was queued, and the outcome arrives later as a SendFinished event. If building or locking
    // fails, the buffer is freed here.
    if (r->flags.load() & kFlagQueuedSend) {
        std::uint8_t* message = NetworkEvent::BuildMessage(type, data, length);
        if (message && m_threads->WriteLock(m_listLock)) {
            SendRequest request;
            request.event = MakeEvent(kEventSendRequest, id, nullptr, to);
            request.event.SetMessage(message);
            m_sendRequests.push_back(std::move(request));
            m_threads->UnlockRWLock(m_listLock);
            ok = true;
        } else {
            NetworkEvent::FreeMessageBuffer(message);
        }
        Unuse(r);
        return ok;
    }

    // Builds header and payload into the record's own sendBuffer. Callers hold that record's
    // sendMutex, so concurrent sends on one socket do not mix their bytes.
    auto build = [&](NetworkSocket& s) {
        s.sendBuffer.resize(static_cast<std::size_t>(total));
        NetworkEvent::WriteHeader(s.sendBuffer.data(), type, total);
        if (length > 0)
            std::memcpy(s.sendBuffer.data() + kMessageHeaderSize, data, static_cast<std::size_t>(length));
    };
    bool brokenStream = false;
    SocketRef broken;
    bool brokenIsConnection = false;

    // A datagram goes in one sendto, and *sent gets what the system reports.
    if (r->type == kSocketDatagram) {
        std::lock_guard<std::mutex> lock(r->sendMutex);
        build(*r);
        const ssize_t n = sendto(r->GetHandle(), r->sendBuffer.data(), static_cast<std::size_t>(total), MSG_NOSIGNAL,
                                 reinterpret_cast<const sockaddr*>(&to.GetSockAddr()), sizeof(sockaddr_in));
        ok = n >= 0;
        if (ok && sent)
            *sent = static_cast<int>(n);
    } else if (r->type == kSocketStream && r->connected.load()) {
        // A connected stream sends only to its peer; another address leaves the result false with
        // nothing sent.
        if (r->peerAddress == to) {
            std::lock_guard<std::mutex> lock(r->sendMutex);
            build(*r);
            int count = 0;
            ok = SendWhole(*r, r->sendBuffer.data(), total, &count);
            if (sent)
                *sent = count;
            // Part of a message went out: the framing of the stream is lost.
            if (!ok && count > 0) {
                brokenStream = true;
                broken = r;
            }
        }
    } else if (r->type == kSocketStream) {
        SocketRef c = UseConnection(id, to);
        if (c) {
            std::lock_guard<std::mutex> lock(c->sendMutex);
            build(*c);
            int count = 0;
            ok = SendWhole(*c, c->sendBuffer.data(), total, &count);
            if (sent)
                *sent = count;
            if (!ok && count > 0) {
                brokenStream = true;
                broken = c;
                brokenIsConnection = true;
            }
        }
        Unuse(c);
    }
    Unuse(r);
    // The close is asked for after both records are released, so this call's own pins do not hold
    // up the I/O thread.
    if (brokenStream)
        RequestClose(broken, brokenIsConnection, false);
    return ok;
}

// ---------------------------------------------------------------- by hand

bool Quill_Session::WaitReadable(int handle, int timeoutMs)
{
    // Hang-up and error count as readable, so the read that follows can report the end or the
    // failure.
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
    // A blocking socket is switched to non-blocking for the attempt, waits up to connectTimeoutMs
    // for writability, takes the outcome from SO_ERROR and is switched back. A non-blocking socket
    // only queues a request, at most one per id, which the I/O thread completes with a
    // ConnectFinished event.
    if (!(r->options.load() & kOptionNonBlocking)) {
        // A blocking connect would wait out the system's time-out: connect
        // without blocking and wait for the answer as long as the settings say.
        const int handle = r->GetHandle();
        NetworkSocket::ApplyOption(handle, r->type, kOptionNonBlocking, true);
        int result = connect(handle, reinterpret_cast<const sockaddr*>(&to.GetSockAddr()), sizeof(sockaddr_in));
        // EINTR is treated like EINPROGRESS: the attempt continues, and poll waits for its result.
        if (result != 0 && (errno == EINPROGRESS || errno == EINTR)) {
            pollfd p{handle, POLLOUT, 0};
            if (poll(&p, 1, m_settings.connectTimeoutMs) > 0) {
                int error = 0;
                socklen_t length = sizeof(error);
                if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                    result = 0;
            }
        }
        NetworkSocket::ApplyOption(handle, r->type, kOptionNonBlocking, false);
        // Peer and connected state are written under the write lock, since the I/O thread reads
        // them under the list lock.
        if (result == 0 && m_threads->WriteLock(m_listLock)) {
            r->peerAddress = to;
            r->connected = 1;
            m_threads->UnlockRWLock(m_listLock);
            ok = true;
        }
    } else if (m_threads->WriteLock(m_listLock)) {
        const bool waiting = std::any_of(m_connectRequests.begin(), m_connectRequests.end(),
                                         [id](const ConnectRequest& c) { return c.id == id; });
        if (!waiting) {
            m_connectRequests.push_back(ConnectRequest{id, to});
            ok = true;
        }
        m_threads->UnlockRWLock(m_listLock);
    }
    Unuse(r);
    return ok;
}

// Accepts one connection and builds its record with the listener's id, flags and options, marked
// accepted and connected. On failure, errno goes to error and null is returned. The record is not
// listed here; the caller adds it.
Quill_Session::SocketRef Quill_Session::AcceptInto(const SocketRef& listener, int& error)
{
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    const int handle = accept4(listener->GetHandle(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (handle < 0) {
        error = errno;
        return nullptr;
    }
    SocketRef c = std::make_shared<NetworkSocket>();
    c->handle = handle;
    c->type = kSocketStream;
    c->id = listener->id;
    c->flags = listener->flags.load();
    c->options = listener->options.load();
    c->accepted = 1;
    c->connected = 1;
    c->peerAddress = NetworkAddress(peer);
    c->stream.SetMaxMessageLength(m_settings.maxMessageLength);
    // Takes the read lock itself, so callers must not hold the list lock.
    if (m_threads->ReadLock(m_listLock)) {
        c->localAddress = listener->localAddress;
        m_threads->UnlockRWLock(m_listLock);
    }
    // An accepted socket does not inherit non-blocking mode on Linux.
    NetworkSocket::ApplyOptions(handle, kSocketStream, c->options.load());
    return c;
}

// Only for listeners without auto-receive; for the others, the I/O thread accepts. A blocking
// listener waits up to receiveTimeoutMs for a connection, while a non-blocking one only checks.
bool Quill_Session::Accept(int id, NetworkAddress& peer)
{
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    bool ok = false;
    if (!(r->flags.load() & kFlagAutoReceive)) {
        const bool blocking = !(r->options.load() & kOptionNonBlocking);
        if (WaitReadable(r->GetHandle(), blocking ? m_settings.receiveTimeoutMs : 0)) {
            int error = 0;
            SocketRef c = AcceptInto(r, error);
            if (c && m_threads->WriteLock(m_listLock)) {
                m_connections.push_back(c);
                m_threads->UnlockRWLock(m_listLock);
                peer = c->peerAddress;
                ok = true;
            }
        }
    }
    Unuse(r);
    return ok;
}

// Holds receiveMutex for the whole call, so it does not interleave with the I/O thread's reads of
// the same stream. Each round waits within what is left of the time-out, then takes every complete
// message. It ends when no data comes in time, the stream is no longer open, or at least one
// message arrived and none is half read. Example: a read that yields two messages and half a third
// keeps going until the third is whole.
bool Quill_Session::ReceiveStreamByHand(const SocketRef& record, std::vector<NetworkEvent>& out, bool blocking)
{
    const int timeout = blocking ? m_settings.receiveTimeoutMs : 0;
    Core::Stopwatch waited;
    waited.Start();
    int got = 0;
    std::lock_guard<std::mutex> lock(record->receiveMutex);
    for (;;) {
        if (!WaitReadable(record->GetHandle(), RemainingMs(waited, timeout)))
            break;
        std::vector<std::uint8_t*> messages;
        const StreamReceiveBuffer::Status status = record->stream.Receive(record->GetHandle(), messages);
        for (std::uint8_t* m : messages) {
            NetworkEvent e = MakeEvent(kEventMessageReceived, record->id, record, record->peerAddress);
            e.SetMessage(m);
            out.push_back(std::move(e));
            ++got;
        }
        if (status != StreamReceiveBuffer::kOpen)
            break;
        // A message begun is read to its end; the bytes after it wait.
        if (got > 0 && !record->stream.IsInsideMessage())
            break;
    }
    return got > 0;
}

// Loops until at least one valid datagram has become an event. Invalid ones leave out unchanged,
// so a blocking call keeps waiting within its time-out, while a non-blocking call tries once.
bool Quill_Session::ReceiveDatagrams(const SocketRef& record, std::vector<NetworkEvent>& out, bool blocking,
                                     std::uint8_t* scratch, std::size_t scratchSize)
{
    const int timeout = blocking ? m_settings.receiveTimeoutMs : 0;
    Core::Stopwatch waited;
    waited.Start();
    const std::size_t before = out.size();
    std::lock_guard<std::mutex> lock(record->receiveMutex);
    while (out.size() == before) {
        if (!WaitReadable(record->GetHandle(), RemainingMs(waited, timeout)))
            break;
        IoReadDatagrams(record, out, scratch, scratchSize);
        if (!blocking)
            break;
    }
    return out.size() > before;
}

// Refused for auto-receive sockets, whose data the I/O thread reads. A datagram socket reads into
// a scratch buffer made per call, and a connected stream reads itself. Any other stream reads its
// listener's connections.
bool Quill_Session::Receive(int id, std::vector<NetworkEvent>& out)
{
    SocketRef r = UseSocket(id);
    if (!r)
        return false;
    if (r->flags.load() & kFlagAutoReceive) {
        Unuse(r);
        return false;
    }
    const bool blocking = !(r->options.load() & kOptionNonBlocking);
    bool ok = false;
    if (r->type == kSocketDatagram) {
        std::vector<std::uint8_t> scratch(kDatagramScratch);
        ok = ReceiveDatagrams(r, out, blocking, scratch.data(), scratch.size());
    } else if (r->connected.load()) {
        ok = ReceiveStreamByHand(r, out, blocking);
    } else {
        // Every open connection of the listener is pinned so none can be closed under the poll;
        // all are released below.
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
            // Polls all of them together and reads each ready one without waiting. Repeats until a
            // message has come or the time-out is used up, rebuilding the poll array each round.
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

void Quill_Session::ReleaseEventMessages(std::vector<NetworkEvent>& events)
{
    for (NetworkEvent& e : events)
        e.FreeMessage();
    events.clear();
}

// ---------------------------------------------------------------- events

void Quill_Session::DispatchEvent(NetworkEvent* event)
{
    // For message events, the handler's return decides the buffer's fate: true, or no handler,
    // means it is freed here, and false means the handler kept it. Other events just call the
    // handler if one is set.
    if (!event)
        return;
    if (event->kind == kEventMessageReceived) {
        const bool release = event->handler ? event->handler(event) : true;
        if (release)
            event->FreeMessage();
        else
            // The handler took the buffer; nobody here may free it again.
            event->ForgetMessage();
        return;
    }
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
    // A configured broadcast address wins when it parses as IPv4. Otherwise, scope 1 to 3 sets
    // that many trailing bytes of the stored host address to 255, and any other scope gives the
    // all-ones address. Example: scope 2 on stored bytes a, b, c, d gives a, b, 255, 255.
    NetworkAddress destination;
    std::uint32_t ip = m_hostAddress.GetIp();
    in_addr given{};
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
    // m_broadcastMutex keeps Start, Update and Stop of the broadcast from overlapping, and only
    // one broadcaster runs at a time.
    std::lock_guard<std::mutex> lock(m_broadcastMutex);
    if (m_broadcast || !m_running.load())
        return false;
    // The payload must leave room for the header within 0xffff bytes.
    if (length < 0 || length > 0xffff - kMessageHeaderSize || (length > 0 && !data))
        return false;
    // The broadcaster's socket has flags 0, so the I/O thread never reads from it.
    if (!CreateSocket(kSocketBroadcaster, kSocketDatagram, NetworkAddress(),
                      0, kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking))
        return false;
    // CreateSocket hands back a raw pointer, so the shared record is looked up again under the
    // lock and given the destination as its peer.
    m_threads->WriteLock(m_listLock);
    SocketRef socket = FindSocket(kSocketBroadcaster);
    const NetworkAddress destination = GetBroadcastDestination(port, scope);
    if (socket)
        socket->peerAddress = destination;
    m_threads->UnlockRWLock(m_listLock);
    std::uint8_t* packet = NetworkEvent::BuildMessage(type, data, length);
    if (!socket || !packet) {
        NetworkEvent::FreeMessageBuffer(packet);
        CloseSocket(kSocketBroadcaster, false);
        return false;
    }
    // The pair on the heap is the thread's data. The thread deletes it when done, or this function
    // does if the thread cannot be made.
    auto broadcast = std::make_shared<Quill_Broadcast_Data>(socket, packet, destination, intervalMs);
    auto* holder = new (__FILE__, __LINE__) std::pair<std::shared_ptr<Quill_Broadcast_Data>, Quill_Session*>(
        broadcast, this);
    // Counted before the thread exists, so Stop waits for it from its first moment.
    ++m_broadcastersAlive;
    PAL::Thread* thread = m_threads->CreateThread(&Quill_Session::BroadcastThread, nullptr, holder, priority, false);
    if (!thread) {
        delete holder;
        --m_broadcastersAlive;
        broadcast.reset();
        CloseSocket(kSocketBroadcaster, false);
        return false;
    }
    broadcast->SetThread(thread);
    m_broadcast = broadcast;
    return true;
}

void Quill_Session::BroadcastThread(PAL::Thread* thread)
{
    // Run returns once the thread is asked to stop. The holder is freed before the counter falls,
    // because once the counter reaches 0, Stop may go on and the session may be gone.
    auto* holder = static_cast<std::pair<std::shared_ptr<Quill_Broadcast_Data>, Quill_Session*>*>(thread->GetData());
    Quill_Session* session = holder->second;
    holder->first->Run(thread);
    delete holder;
    thread->SetData(nullptr);
    // Last act: the session may go once no broadcaster is alive.
    --session->m_broadcastersAlive;
}

// Payload changes go through the broadcast data under m_broadcastMutex. Returns false when no
// broadcast runs.
bool Quill_Session::UpdateBroadcast(const void* data, int length)
{
    std::lock_guard<std::mutex> lock(m_broadcastMutex);
    if (!m_broadcast || (length > 0 && !data))
        return false;
    return m_broadcast->Update(data, length);
}

// Stops the thread, drops the broadcast and asks for the socket to be closed without waiting.
bool Quill_Session::StopBroadcast()
{
    std::lock_guard<std::mutex> lock(m_broadcastMutex);
    if (!m_broadcast)
        return false;
    {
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

// The listener gets auto-receive, so the I/O thread reads its datagrams and delivers them as
// events.
bool Quill_Session::OpenBroadcastListener(int port)
{
    return CreateSocket(kSocketBroadcastListener, kSocketDatagram, NetworkAddress(nullptr, port), kFlagAutoReceive,
                        kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking) != nullptr;
}

bool Quill_Session::CloseBroadcastListener(bool wait)
{
    return CloseSocket(kSocketBroadcastListener, wait);
}

// m_serverFlag refuses a second server. If listen fails, the socket is closed again and the flag
// stays clear. The last two arguments are ignored.
bool Quill_Session::StartServer(const NetworkAddress& bindAddress, int backlog, int, int)
{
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

// The flag is cleared only when a close was queued.
bool Quill_Session::StopServer(bool wait)
{
    if (!CloseSocket(kSocketServer, wait))
        return false;
    m_serverFlag = 0;
    return true;
}

// ---------------------------------------------------------------- I/O thread

void Quill_Session::PushAll(std::vector<NetworkEvent>& events, PAL::Thread* thread)
{
    // Each event is pushed on its own. One the queue refuses has its message freed, and the vector
    // ends empty.
    for (NetworkEvent& e : events) {
        if (!m_events.PushFromThread(e, thread))
            e.FreeMessage();
    }
    events.clear();
}

// Entry point of the I/O thread, with the session from the thread's data. The idle stopwatch
// starts here, so the first idle pass has a gap to compare. After the loop ends, m_ioDone is set
// and signalled under m_stopMutex for Stop.
void Quill_Session::IoThread(PAL::Thread* thread)
{
    Quill_Session* session = static_cast<Quill_Session*>(thread->GetData());
    IoState state;
    state.scratch.resize(kDatagramScratch);
    state.idle.Start();
    while (PAL::Thread::IsRunning(thread))
        session->IoPass(thread, state);
    PAL::ThreadManager* threads = session->m_threads;
    threads->LockMutex(session->m_stopMutex);
    session->m_ioDone = true;
    threads->SignalCondition(session->m_stopCondition, false);
    threads->UnlockMutex(session->m_stopMutex);
}

// One pass. Under the write lock, close, connect and send requests run and read interest is
// gathered. Events are pushed after unlocking, then the socket set is polled and what is ready is
// served.
void Quill_Session::IoPass(PAL::Thread* thread, IoState& state)
{
    state.entries.clear();
    std::vector<NetworkEvent>& out = state.out;
    if (!m_threads->WriteLock(m_listLock)) {
        PAL::SleepThread(1, thread);
        return;
    }
    if (!PAL::Thread::IsRunning(thread)) {
        m_threads->UnlockRWLock(m_listLock);
        return;
    }

    // Close requests: a record goes once nobody works on it.
    for (auto it = m_closeRequests.begin(); it != m_closeRequests.end();) {
        auto& list = it->connection ? m_connections : m_sockets;
        auto position = std::find(list.begin(), list.end(), it->record);
        if (position == list.end()) {
            *it->done = true;
            it = m_closeRequests.erase(it);
            continue;
        }
        // A pinned record waits, and the next pass looks again.
        if (it->record->useCount.load() > 0) {
            ++it;
            continue;
        }
        // The handle is closed right away, with no flush of pending data.
        it->record->CloseHandle();
        list.erase(position);
        *it->done = true;
        out.push_back(MakeEvent(it->connection ? kEventConnectionClosed : kEventSocketClosed, it->id, nullptr,
                                it->record->peerAddress));
        it = m_closeRequests.erase(it);
    }

    // Connect requests: start each once, then wait for the socket to be writable.
    for (auto it = m_connectRequests.begin(); it != m_connectRequests.end();) {
        SocketRef r = FindSocket(it->id);
        if (!r) {
            out.push_back(MakeEvent(kEventConnectFinished, it->id, nullptr, it->to, 1));
            it = m_connectRequests.erase(it);
            continue;
        }
        // connecting records that the call was made; later passes only watch for writability until
        // IoFinishConnect settles it.
        if (!r->connecting.load()) {
            r->connecting = 1;
            const int result =
                connect(r->GetHandle(), reinterpret_cast<const sockaddr*>(&it->to.GetSockAddr()), sizeof(sockaddr_in));
            if (result != 0 && errno != EINPROGRESS && errno != EINTR && errno != EAGAIN) {
                r->connecting = 0;
                out.push_back(MakeEvent(kEventConnectFinished, r->id, nullptr, it->to, 1));
                it = m_connectRequests.erase(it);
                continue;
            }
        }
        state.For(r).write = true;
        ++it;
    }

    // Send requests: one per target and pass.
    std::vector<NetworkSocket*> targeted;
    for (auto it = m_sendRequests.begin(); it != m_sendRequests.end();) {
        SocketRef r = FindSocket(it->event.socketId);
        SocketRef target;
        bool fail = !r;
        if (r && r->type == kSocketStream) {
            if (r->connected.load()) {
                fail = r->peerAddress != it->event.address;
                target = r;
            } else if (r->connecting.load()) {
                ++it;
                continue;
            } else {
                // The newest connection to the address wins.
                for (auto c = m_connections.rbegin(); c != m_connections.rend(); ++c) {
                    if ((*c)->peerAddress == it->event.address && !(*c)->closing.load()) {
                        target = *c;
                        break;
                    }
                }
                fail = !target;
            }
        } else if (r) {
            target = r;
        }
        if (fail) {
            it->event.FreeMessage();
            out.push_back(MakeEvent(kEventSendFinished, it->event.socketId, nullptr, it->event.address, 1));
            it = m_sendRequests.erase(it);
            continue;
        }
        // Only the first request per target is handed out. IoSend takes the first request matching
        // the target, so a socket's requests are sent one after another in queue order.
        if (std::find(targeted.begin(), targeted.end(), target.get()) == targeted.end()) {
            targeted.push_back(target.get());
            it->target = target;
            state.For(target).write = true;
        } else {
            it->target.reset();
        }
        ++it;
    }

    // Reads.
    for (const auto* list : {&m_sockets, &m_connections}) {
        for (const SocketRef& r : *list) {
            // A stream is read once it is connected or listening.
            const bool readable = r->type == kSocketDatagram || r->connected.load() || r->listening.load();
            // Closing records and those without a handle are never polled.
            if ((r->flags.load() & kFlagAutoReceive) && readable && !r->closing.load() && r->GetHandle() >= 0)
                state.For(r).read = true;
        }
    }
    m_threads->UnlockRWLock(m_listLock);
    PushAll(out, thread);

    // With nothing to poll, the pass sleeps m_selectTimeoutMs. If the last sleep ran over, later
    // passes only yield until that much time has passed since it. Example: a 10 ms sleep that took
    // 13 leaves 3; passes within 3 ms after it yield, and the next one sleeps again. With a
    // time-out of 0, every idle pass yields.
    if (state.entries.empty()) {
        // Nothing to watch: sleep the time-out, evening out oversleeping.
        if (m_selectTimeoutMs > 0 && state.idle.GetElapsedMs() > state.overslept) {
            state.idle.Reset();
            state.idle.Start();
            PAL::SleepThread(static_cast<unsigned>(m_selectTimeoutMs), thread);
            state.overslept = state.idle.GetElapsedMs() - m_selectTimeoutMs;
            state.idle.Reset();
            state.idle.Start();
        } else {
            PAL::SleepThread(0, nullptr);
        }
        return;
    }

    state.fds.clear();
    for (const IoState::Entry& e : state.entries) {
        short events = 0;
        if (e.read)
            events |= POLLIN;
        if (e.write)
            events |= POLLOUT;
        state.fds.push_back(pollfd{e.record->GetHandle(), events, 0});
    }
    // m_selectTimeoutMs bounds the wait. New requests are seen only at the next pass, so it also
    // bounds how long they wait. A time-out or error ends the pass.
    const int ready = poll(state.fds.data(), state.fds.size(), m_selectTimeoutMs);
    if (ready <= 0)
        return;

    // fds[i] belongs to entries[i]. POLLNVAL means the handle was not valid when polled.
    for (std::size_t i = 0; i < state.fds.size(); ++i) {
        const short revents = state.fds[i].revents;
        if (!revents || (revents & POLLNVAL))
            continue;
        const IoState::Entry& e = state.entries[i];
        const SocketRef& r = e.record;
        if (e.read && (revents & (POLLIN | POLLHUP | POLLERR))) {
            if (r->type == kSocketStream && r->listening.load())
                IoAccept(r, thread, out);
            else if (r->type == kSocketStream && r->connected.load())
                IoReadStream(r, out);
            else if (r->type == kSocketDatagram)
                IoReadDatagrams(r, out, state.scratch.data(), state.scratch.size());
        }
        if (e.write && (revents & (POLLOUT | POLLERR | POLLHUP))) {
            if (r->connecting.load())
                IoFinishConnect(r, out);
            else
                IoSend(r, out);
        }
    }
    PushAll(out, thread);
}

// Takes up to kAcceptsPerPass connections per readiness. Would-block, EINTR and ECONNABORTED end
// quietly; other errors give a failed ConnectionAccepted.
void Quill_Session::IoAccept(const SocketRef& listener, PAL::Thread*, std::vector<NetworkEvent>& out)
{
    for (int i = 0; i < kAcceptsPerPass; ++i) {
        int error = 0;
        SocketRef c = AcceptInto(listener, error);
        if (!c) {
            if (error != EAGAIN && error != EWOULDBLOCK && error != EINTR && error != ECONNABORTED)
                out.push_back(MakeEvent(kEventConnectionAccepted, listener->id, nullptr, NetworkAddress(), 1));
            return;
        }
        // Locked per connection because AcceptInto takes the read lock itself.
        if (!m_threads->WriteLock(m_listLock))
            return;
        // Every listed connection of the listener counts here, closing ones too.
        const int open = static_cast<int>(std::count_if(m_connections.begin(), m_connections.end(),
                                                        [&](const SocketRef& x) { return x->id == listener->id; }));
        const bool room = open < m_settings.maxConnections;
        if (room)
            m_connections.push_back(c);
        m_threads->UnlockRWLock(m_listLock);
        if (!room) {
            // Connections beyond the limit are refused instead of piling up.
            c->CloseHandle();
            out.push_back(MakeEvent(kEventConnectionAccepted, listener->id, nullptr, c->peerAddress, 1));
            continue;
        }
        out.push_back(MakeEvent(kEventConnectionAccepted, listener->id, c, c->peerAddress));
    }
}

// Takes every complete message the socket has now under receiveMutex. Events are built after the
// mutex is released.
void Quill_Session::IoReadStream(const SocketRef& record, std::vector<NetworkEvent>& out)
{
    std::vector<std::uint8_t*> messages;
    StreamReceiveBuffer::Status status;
    {
        std::lock_guard<std::mutex> lock(record->receiveMutex);
        status = record->stream.Receive(record->GetHandle(), messages);
    }
    for (std::uint8_t* m : messages) {
        NetworkEvent e = MakeEvent(kEventMessageReceived, record->id, record, record->peerAddress);
        e.SetMessage(m);
        out.push_back(std::move(e));
    }
    // The peer left, the stream broke or its framing cannot be trusted.
    if (status != StreamReceiveBuffer::kOpen)
        RequestClose(record, record->accepted != 0, false);
}

// Reads up to kDatagramsPerPass datagrams without waiting; an EINTR retry also uses up one of
// them. Each valid datagram becomes a message event from its sender's address.
void Quill_Session::IoReadDatagrams(const SocketRef& record, std::vector<NetworkEvent>& out, std::uint8_t* scratch,
                                    std::size_t scratchSize)
{
    for (int i = 0; i < kDatagramsPerPass; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t r = recvfrom(record->GetHandle(), scratch, scratchSize, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &length);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            // Nothing more, or an error: a datagram socket stays open.
            return;
        }
        // Empty, short, truncated or lying datagrams are dropped; the socket
        // stays open for the honest ones.
        if (r < kMessageHeaderSize)
            continue;
        const std::int32_t total = NetworkEvent::ReadHeaderLength(scratch);
        // The header's total must cover the header, fit in what arrived and stay within
        // maxMessageLength. Example: 100 bytes whose header claims 120 are dropped. A claim of 80
        // gives an 80-byte message and the last 20 bytes are ignored, given 80 is at least the
        // header size and within the limit.
        if (total < kMessageHeaderSize || total > r || total > m_settings.maxMessageLength)
            continue;
        std::uint8_t* message = NetworkEvent::AllocateMessageBuffer(static_cast<std::size_t>(total));
        if (!message)
            continue;
        std::memcpy(message, scratch, static_cast<std::size_t>(total));
        NetworkEvent e = MakeEvent(kEventMessageReceived, record->id, record, NetworkAddress(from));
        e.SetMessage(message);
        out.push_back(std::move(e));
    }
}

// SO_ERROR gives the outcome. Success takes the first request's address as peer and removes that
// request; failure removes every request for the id. The event is made after unlocking.
void Quill_Session::IoFinishConnect(const SocketRef& record, std::vector<NetworkEvent>& out)
{
    // A failed connect shows up as writable; only SO_ERROR tells.
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(record->GetHandle(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    NetworkAddress to;
    if (!m_threads->WriteLock(m_listLock))
        return;
    auto first = std::find_if(m_connectRequests.begin(), m_connectRequests.end(),
                              [&](const ConnectRequest& c) { return c.id == record->id; });
    if (first != m_connectRequests.end())
        to = first->to;
    if (error == 0) {
        if (first != m_connectRequests.end())
            m_connectRequests.erase(first);
        record->peerAddress = to;
        record->connected = 1;
        record->connecting = 0;
    } else {
        record->connected = 0;
        record->connecting = 0;
        m_connectRequests.remove_if([&](const ConnectRequest& c) { return c.id == record->id; });
    }
    m_threads->UnlockRWLock(m_listLock);
    if (error == 0)
        out.push_back(MakeEvent(kEventConnectFinished, record->id, record, to));
    else
        out.push_back(MakeEvent(kEventConnectFinished, record->id, nullptr, to, 1));
}

// Sends the request the planner handed this target, with a stream message resuming at
// request->sent. A datagram goes whole or waits for the next writable pass. A finished or failed
// request gets SendFinished and is freed and erased under the write lock.
void Quill_Session::IoSend(const SocketRef& target, std::vector<NetworkEvent>& out)
{
    if (!m_threads->ReadLock(m_listLock))
        return;
    auto request = std::find_if(m_sendRequests.begin(), m_sendRequests.end(),
                                [&](const SendRequest& s) { return s.target == target; });
    const bool found = request != m_sendRequests.end();
    m_threads->UnlockRWLock(m_listLock);
    // Only this thread removes send requests, so the node stays valid.
    if (!found)
        return;
    NetworkEvent& event = request->event;
    bool failed = false;
    bool finished = true;
    const int handle = target->GetHandle();
    if (target->type == kSocketStream) {
        if (!target->connected.load() || target->peerAddress != event.address) {
            failed = true;
        } else {
            const ssize_t r = send(handle, event.message + request->sent,
                                   static_cast<std::size_t>(event.messageLength - request->sent),
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
            if (r > 0) {
                request->sent += static_cast<int>(r);
                // The rest goes when the socket takes more.
                finished = request->sent == event.messageLength;
            } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                finished = false;
            } else {
                failed = true;
            }
            // A failure after some bytes broke the stream's framing, so it is closed; one before
            // any byte only fails the request.
            if (failed && request->sent > 0)
                RequestClose(target, target->accepted != 0, false);
        }
    } else {
        const ssize_t r = sendto(handle, event.message, static_cast<std::size_t>(event.messageLength),
                                 MSG_NOSIGNAL | MSG_DONTWAIT,
                                 reinterpret_cast<const sockaddr*>(&event.address.GetSockAddr()), sizeof(sockaddr_in));
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            finished = false;
        else
            failed = r < 0;
    }
    if (!finished && !failed)
        return;
    out.push_back(MakeEvent(kEventSendFinished, event.socketId, nullptr, event.address, failed ? 1 : 0));
    if (m_threads->WriteLock(m_listLock)) {
        request->event.FreeMessage();
        m_sendRequests.erase(request);
        m_threads->UnlockRWLock(m_listLock);
    }
}

} // namespace Network
