// The session's I/O thread: each pass gathers its work under the socket-list
// lock, blocks in poll on the sockets and a wake-up handle (new work, sends,
// shutdown) or the next time-out, then serves what is ready.
#include "network/Network_Quill_Session.h"

#include "core/Core_Clock.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Network {

namespace {

// Accepts per readiness of a listener in one pass.
constexpr int kAcceptsPerPass = 16;
// Retry time of a close that waits for a caller to let go of its socket.
constexpr double kBusyRetryMs = 1.0;

// The session whose I/O thread this is, and its record: a handler it runs
// must not wait for it.
thread_local const Quill_Session* t_ioSession = nullptr;
// With t_ioSession set while IoThread runs: IsIoThread compares the session pointer, and
// IoCloseNow tags its events with this thread record, which is null on any other thread.
thread_local PAL::Thread* t_ioThread = nullptr;

} // namespace

// Working state of the I/O thread.
struct IoState {
    // One socket to poll in this pass. For merges all wishes for a record into one entry, so a
    // handle appears once in the poll set with POLLIN and POLLOUT combined.
    struct Entry {
        std::shared_ptr<NetworkSocket> record;
        bool read = false;
        bool write = false;
    };
    // Rebuilt each pass. entries[i] belongs to fds[i + 1], because IoWait puts the wake-up handle
    // at fds[0].
    std::vector<Entry> entries;
    std::vector<pollfd> fds;
    // Events made during a pass. PushAll hands them over only after the socket-list lock is
    // released, then empties the vector for reuse.
    std::vector<NetworkEvent> out;
    // Receive buffer for datagrams, sized once to kDatagramScratch in IoThread and reused every
    // pass.
    std::vector<std::uint8_t> scratch;
    // Earliest time (Core::GetTimeMs) with timed work; 0: none, poll blocks.
    double dueMs = 0.0;

    // Searches linearly by record and appends a new entry when none matches. The append may move
    // the vector, so the returned reference is used at once and never kept across another call.
    Entry& For(const std::shared_ptr<NetworkSocket>& record)
    {
        for (Entry& e : entries) {
            if (e.record == record)
                return e;
        }
        entries.push_back(Entry{record});
        return entries.back();
    }

    // Keeps the earliest due time. Since 0 means none, the first call always takes its value.
    // Example: starting from 0, Due(500) sets 500, Due(300) lowers it to 300 and Due(800) leaves
    // 300.
    void Due(double atMs)
    {
        if (dueMs == 0.0 || atMs < dueMs)
            dueMs = atMs;
    }
};

// Hands a whole batch to the event queue in one call. When the queue refuses it, every message
// buffer is freed here so none leaks. The vector is cleared either way for the next pass.
void Quill_Session::PushAll(std::vector<NetworkEvent>& events, PAL::Thread* thread)
{
    if (events.empty())
        return;
    if (!m_events.DeliverAllFromThread(events, thread)) {
        for (NetworkEvent& e : events)
            e.FreeMessage();
    }
    events.clear();
}

// Entry point of the I/O thread; the session comes from the thread's data. Passes repeat until the
// thread is told to stop. Then m_ioDone is set and signalled, which Stop waits for before it
// closes any handle.
void Quill_Session::IoThread(PAL::Thread* thread)
{
    Quill_Session* session = static_cast<Quill_Session*>(thread->GetData());
    IoState state;
    state.scratch.resize(kDatagramScratch);
    // Set before the first pass, so handlers run from this thread's deliveries already see it as
    // the I/O thread.
    t_ioSession = session;
    t_ioThread = thread;
    while (PAL::Thread::IsRunning(thread))
        session->IoPass(thread, state);
    t_ioSession = nullptr;
    t_ioThread = nullptr;
    PAL::ThreadManager* threads = session->m_threads;
    // m_ioDone is set and signalled under m_stopMutex, the mutex Stop holds while it checks the
    // flag. This way the wake-up cannot fall between Stop's check and its wait.
    threads->LockMutex(session->m_stopMutex);
    session->m_ioDone = true;
    threads->SignalCondition(session->m_stopCondition, false);
    threads->UnlockMutex(session->m_stopMutex);
}

// One pass. All planning runs under the write lock in a fixed order, and events are pushed after
// unlocking. The thread then blocks in poll and serves what is ready; events made while serving
// are pushed at the end of the pass.
void Quill_Session::IoPass(PAL::Thread* thread, IoState& state)
{
    // Both are reset every pass. With dueMs back at 0, poll blocks until woken unless a step below
    // sets a due time again.
    state.entries.clear();
    state.dueMs = 0.0;
    // If the lock cannot be taken, the pass is skipped after a 1 ms sleep rather than touching the
    // lists unlocked.
    if (!m_threads->WriteLock(m_listLock)) {
        PAL::SleepThread(1, thread);
        return;
    }
    // Stop may have asked the thread to end while it waited for the lock. Checking again avoids
    // starting work that Stop is about to tear down.
    if (!PAL::Thread::IsRunning(thread)) {
        m_threads->UnlockRWLock(m_listLock);
        return;
    }
    // Expiry runs before close requests, so a connection that times out now is removed in this
    // same pass. Closes run before connect and send planning, so those never pick a record that
    // just went.
    IoExpireStrangers(state);
    IoRunCloseRequests(state);
    IoStartConnects(state);
    IoPlanSendRequests(state);
    IoWatchSockets(state);
    m_threads->UnlockRWLock(m_listLock);
    PushAll(state.out, thread);

    // Returns false on a time-out or a poll error; then only timed work is due, and the next pass
    // handles it.
    if (IoWait(state))
        IoServeReady(thread, state);
    PushAll(state.out, thread);
}

// A connection that is neither admitted nor closing must be admitted by acceptedAtMs plus
// admitTimeoutMs, a negative time-out counting as 0. Example: accepted at 1000 with a time-out of
// 5000, it is due at 6000. A pass at 4000 only records 6000 as due so poll wakes then, and a pass
// at 6000 or later queues its close.
void Quill_Session::IoExpireStrangers(IoState& state)
{
    // Connections that were not admitted in time go.
    const double now = Core::GetTimeMs();
    for (const SocketRef& c : m_connections) {
        if (c->admitted.load() || c->closing.load())
            continue;
        const double due = c->acceptedAtMs + std::max(0, m_settings.admitTimeoutMs);
        if (now >= due) {
            // Marked closing first, so later passes skip it here, the lookups no longer find it,
            // and the close is queued once.
            c->closing = 1;
            m_closeRequests.push_back(
                CloseRequest{c, c->id, true, c->peerAddress, std::make_shared<std::atomic<bool>>(false)});
        } else {
            state.Due(due);
        }
    }
}

// Each request is retried every pass until done. A record already gone from its list just releases
// its waiter, and one still used by a caller waits kBusyRetryMs. One asked to flush keeps its
// socket watched for writing until its bytes are gone, it failed or its deadline passes. Otherwise
// its queued output is dropped, its buffered receive bytes leave the session total, it leaves the
// list and a closed event follows.
void Quill_Session::IoRunCloseRequests(IoState& state)
{
    // A record goes once nobody works on it and, when asked, its last bytes
    // went out.
    const double now = Core::GetTimeMs();
    for (auto it = m_closeRequests.begin(); it != m_closeRequests.end();) {
        // The request says which list holds the record; the record is never looked for in the
        // other.
        auto& list = it->connection ? m_connections : m_sockets;
        auto position = std::find(list.begin(), list.end(), it->record);
        // Marking done is what lets a waiting RequestClose return. No closed event is made for a
        // record that is no longer listed.
        if (position == list.end()) {
            *it->done = true;
            it = m_closeRequests.erase(it);
            continue;
        }
        const SocketRef& r = it->record;
        // A caller between UseSocket or UseConnection and Unuse still holds the handle. The 1 ms
        // due time makes poll wake to check again instead of blocking.
        if (r->useCount.load() > 0) {
            state.Due(now + kBusyRetryMs);
            ++it;
            continue;
        }
        // Once flushUntilMs has passed, whatever is still queued is dropped below. A failed send
        // ends the wait at once, since those bytes will never go.
        if (it->flushUntilMs > now && r->queuedBytes.load() > 0 && !r->sendFailed.load()) {
            state.For(r).write = true;
            state.Due(it->flushUntilMs);
            ++it;
            continue;
        }
        DropOutgoing(*r);
        {
            // receiveMutex is held because readers count buffered bytes under it. Subtracting
            // bufferedCounted keeps m_bufferedBytes equal to the sum over the records still
            // counted.
            std::lock_guard<std::mutex> lock(r->receiveMutex);
            m_bufferedBytes -= static_cast<long long>(r->bufferedCounted);
            r->bufferedCounted = 0;
            r->stream.Clear();
        }
        // The request still holds the record, so it stays alive for the event below even after
        // leaving the list.
        list.erase(position);
        *it->done = true;
        // Reports the id and peer stored in the request, as they were when the close was asked
        // for.
        state.out.push_back(
            MakeEvent(it->connection ? kEventConnectionClosed : kEventSocketClosed, it->id, nullptr, it->peer));
        it = m_closeRequests.erase(it);
    }
}

// True only on the thread running this session's IoThread. Another session's I/O thread holds its
// own pointer and compares unequal.
bool Quill_Session::IsIoThread() const
{
    return t_ioSession == this;
}

// Runs the pending close requests at once on the calling thread, with a throwaway state. Its write
// wishes and due times are dropped; only its events are pushed.
void Quill_Session::IoCloseNow()
{
    IoState state;
    if (!m_threads->WriteLock(m_listLock))
        return;
    IoRunCloseRequests(state);
    m_threads->UnlockRWLock(m_listLock);
    PushAll(state.out, t_ioThread);
}

// A request whose socket is gone, or whose connect fails at once, is removed with a failed
// ConnectFinished. Otherwise connecting marks the call as made, so later passes only keep watching
// for writability until IoFinishConnect ends it.
void Quill_Session::IoStartConnects(IoState& state)
{
    // Each starts once; then the socket is watched until it is writable.
    for (auto it = m_connectRequests.begin(); it != m_connectRequests.end();) {
        SocketRef r = FindSocket(it->id);
        if (!r) {
            state.out.push_back(MakeEvent(kEventConnectFinished, it->id, nullptr, it->to, 1));
            it = m_connectRequests.erase(it);
            continue;
        }
        if (!r->connecting.load()) {
            r->connecting = 1;
            const int result =
                connect(r->GetHandle(), reinterpret_cast<const sockaddr*>(&it->to.GetSockAddr()), sizeof(sockaddr_in));
            // errno is looked at only when connect did not return 0; EINPROGRESS, EINTR and EAGAIN
            // all leave the attempt running. A connect that succeeds at once also stays watched
            // and completes through IoFinishConnect.
            if (result != 0 && errno != EINPROGRESS && errno != EINTR && errno != EAGAIN) {
                r->connecting = 0;
                state.out.push_back(MakeEvent(kEventConnectFinished, r->id, nullptr, it->to, 1));
                it = m_connectRequests.erase(it);
                continue;
            }
        }
        state.For(r).write = true;
        ++it;
    }
}

// Resolves each request's target. A connected stream must be connected to the request's address,
// and a stream still connecting keeps the request untouched for a later pass. Any other stream
// sends on the most recently added non-closing connection to that address, and a datagram socket
// sends by itself. Requests with no target are failed and freed here.
void Quill_Session::IoPlanSendRequests(IoState& state)
{
    // One request per target and pass; its target must be writable.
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
                // Searched from the back, so among several connections to one address the newest
                // is used.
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
            state.out.push_back(MakeEvent(kEventSendFinished, it->event.socketId, nullptr, it->event.address, 1));
            it = m_sendRequests.erase(it);
            continue;
        }
        // Only the first request in list order for a target gets it. IoSend looks up the first
        // request whose target matches, so messages to one socket go out one at a time in queue
        // order. Example: with A then B for one connection, A is sent; B waits until A is finished
        // and erased, and is targeted in a later pass.
        if (std::find(targeted.begin(), targeted.end(), target.get()) == targeted.end()) {
            targeted.push_back(target.get());
            it->target = target;
            state.For(target).write = true;
        } else {
            // Clears a target kept from an earlier pass, so IoSend cannot pick this request ahead
            // of the one chosen now.
            it->target.reset();
        }
        ++it;
    }
}

// Read interest needs the auto-receive flag and a socket that can receive; write interest follows
// any queued bytes, auto-receive or not. Closing records and ones without a handle are left out.
void Quill_Session::IoWatchSockets(IoState& state)
{
    // Reads of sockets that receive by themselves (a stream once it is
    // connected or listening), writes of streams with queued bytes.
    for (const auto* list : {&m_sockets, &m_connections}) {
        for (const SocketRef& r : *list) {
            if (r->closing.load() || r->GetHandle() < 0)
                continue;
            // A socket whose messages wait for delivery up to a bound is
            // left to hold what comes until the handler takes some.
            const bool readable = r->listening.load() ||
                                  ((r->type == kSocketDatagram || r->connected.load()) && ReadAllowance(*r) > 0);
            if ((r->flags.load() & kFlagAutoReceive) && readable)
                state.For(r).read = true;
            if (r->queuedBytes.load() > 0)
                state.For(r).write = true;
        }
    }
}

// Builds the poll set from the entries, with the wake-up handle first, and waits for readiness or
// the earliest due time.
bool Quill_Session::IoWait(IoState& state)
{
    state.fds.clear();
    state.fds.push_back(pollfd{m_wakeHandle, POLLIN, 0});
    for (const IoState::Entry& e : state.entries) {
        short events = 0;
        if (e.read)
            events |= POLLIN;
        if (e.write)
            events |= POLLOUT;
        state.fds.push_back(pollfd{e.record->GetHandle(), events, 0});
    }
    int timeout = -1;
    // The time left is rounded up so poll does not wake just before the due time and spin.
    // Example: 2.3 ms left gives a time-out of 3, 0.01 ms gives 1, and a due time already past
    // gives 0.
    if (state.dueMs > 0.0) {
        const double left = state.dueMs - Core::GetTimeMs();
        timeout = left > 0.0 ? static_cast<int>(left + 0.999) : 0;
    }
    const int ready = poll(state.fds.data(), state.fds.size(), timeout);
    // The wake-up handle is drained with one 8-byte read so it stops reporting readable. Its value
    // is not needed, only the fact that poll was woken.
    if (ready > 0 && (state.fds[0].revents & POLLIN)) {
        std::uint64_t count = 0;
        const ssize_t drained = read(m_wakeHandle, &count, sizeof count);
        (void)drained;
    }
    // Also true when only the wake-up handle was ready; IoServeReady then finds no socket with
    // events and does nothing.
    return ready > 0;
}

// Serves the entries in poll order, starting after the wake-up handle at fds[0]. POLLNVAL means
// the handle was no longer valid when polled, so nothing is attempted on it. Hang-ups and errors
// count as ready in both directions, so the read or send that follows reports them.
void Quill_Session::IoServeReady(PAL::Thread* thread, IoState& state)
{
    for (std::size_t i = 1; i < state.fds.size(); ++i) {
        const short revents = state.fds[i].revents;
        if (!revents || (revents & POLLNVAL))
            continue;
        const IoState::Entry& e = state.entries[i - 1];
        const SocketRef& r = e.record;
        // A handler run in this pass closed it.
        if (r->GetHandle() < 0)
            continue;
        // A listener accepts, a connected stream reads and a datagram socket receives. A stream
        // that is neither listening nor connected is skipped.
        if (e.read && (revents & (POLLIN | POLLHUP | POLLERR))) {
            if (r->type == kSocketStream && r->listening.load())
                IoAccept(r, thread, state.out);
            else if (r->type == kSocketStream && r->connected.load())
                IoReadStream(r, state.out);
            else if (r->type == kSocketDatagram)
                IoServeDatagrams(r, thread, state);
        }
        // A socket that is connecting learns its result here. Otherwise queued stream bytes go out
        // before any send request, so bytes queued earlier stay ahead.
        if (e.write && (revents & (POLLOUT | POLLERR | POLLHUP))) {
            if (r->connecting.load()) {
                IoFinishConnect(r, state.out);
            } else {
                if (r->queuedBytes.load() > 0)
                    IoFlushStream(r);
                IoSend(r, state.out);
            }
        }
    }
}

// When the event queue's mode is not 1, up to kDatagramsPerPass datagrams are read in one call.
// Their events leave with the rest at the end of the pass.
void Quill_Session::IoServeDatagrams(const SocketRef& record, PAL::Thread* thread, IoState& state)
{
    if (m_events.GetMode() != 1) {
        IoReadDatagrams(record, state.out, state.scratch.data(), state.scratch.size(), kDatagramsPerPass, true);
        return;
    }
    // The handler gets each datagram as soon as it is read, as a plain
    // reader would: the first of a burst does not wait for the others.
    for (int i = 0; i < kDatagramsPerPass; ++i) {
        const bool more =
            IoReadDatagrams(record, state.out, state.scratch.data(), state.scratch.size(), 1, true);
        PushAll(state.out, thread);
        // Stops when nothing more is waiting, or when a handler delivered just now closed the
        // socket.
        if (!more || record->GetHandle() < 0)
            return;
    }
}

// Looks at the listener's connections that are neither admitted nor closing, marks the one
// accepted earliest as closing and queues its close. Returns false when there is none. The caller
// holds the write lock.
bool Quill_Session::IoEvictOldestStranger(const SocketRef& listener)
{
    SocketRef oldest;
    for (const SocketRef& c : m_connections) {
        if (c->id != listener->id || c->admitted.load() || c->closing.load())
            continue;
        if (!oldest || c->acceptedAtMs < oldest->acceptedAtMs)
            oldest = c;
    }
    if (!oldest)
        return false;
    oldest->closing = 1;
    m_closeRequests.push_back(
        CloseRequest{oldest, oldest->id, true, oldest->peerAddress, std::make_shared<std::atomic<bool>>(false)});
    return true;
}

// Takes up to kAcceptsPerPass connections per readiness. EAGAIN, EWOULDBLOCK, EINTR and
// ECONNABORTED end the loop quietly; any other accept error is reported as a failed
// ConnectionAccepted with no address.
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
        // The lock is taken per connection because AcceptInto takes the read lock itself and must
        // run unlocked.
        if (!m_threads->WriteLock(m_listLock))
            return;
        // Closing connections of the listener no longer count toward the limit, so an evicted
        // stranger frees its place at once. Example: a limit of 4 with 4 open, 2 of them
        // strangers: the older stranger is marked closing, 3 others remain counted, and the
        // newcomer is added.
        const int open = static_cast<int>(std::count_if(m_connections.begin(), m_connections.end(), [&](const SocketRef& x) {
            return x->id == listener->id && !x->closing.load();
        }));
        // At the limit a stranger makes room for the newcomer; members never do.
        const bool room = open < m_settings.maxConnections ||
                          ((listener->flags.load() & kFlagAdmission) && IoEvictOldestStranger(listener));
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

// Replaces the record's earlier share of the session total with what its stream holds now.
// Example: counted 100 before and holding 40 now, the total drops by 60 and 40 is recorded. The
// result tells whether the total is still within maxReceiveBufferTotal.
bool Quill_Session::CountBuffered(NetworkSocket& record)
{
    const std::size_t held = record.stream.GetPendingBytes();
    m_bufferedBytes += static_cast<long long>(held) - static_cast<long long>(record.bufferedCounted);
    record.bufferedCounted = held;
    return m_bufferedBytes.load() <= m_settings.maxReceiveBufferTotal;
}

// Reads under receiveMutex as much as the allowance lets in. At an allowance of 0 nothing is read,
// so the bytes stay with the socket. The close is requested after the mutex is released.
void Quill_Session::IoReadStream(const SocketRef& record, std::vector<NetworkEvent>& out)
{
    StreamReceiveBuffer::Status status;
    {
        std::lock_guard<std::mutex> lock(record->receiveMutex);
        const std::size_t allowance = ReadAllowance(*record);
        if (allowance == 0)
            return;
        status = ReadStream(record, out, allowance, true);
    }
    // The peer left, the stream broke or its framing cannot be trusted.
    if (status != StreamReceiveBuffer::kOpen)
        RequestClose(record, record->accepted != 0, false);
}

// Flushes under sendMutex. On failure sendFailed is set, which also ends any flush wait of a
// pending close, and the queue is cleared, giving back any share charges. The close is asked for
// outside the mutex.
void Quill_Session::IoFlushStream(const SocketRef& record)
{
    SendQueue::Status status;
    {
        std::lock_guard<std::mutex> lock(record->sendMutex);
        status = record->outgoing.Flush(record->GetHandle());
        if (status == SendQueue::kFailed) {
            record->sendFailed = 1;
            record->outgoing.Clear();
        }
        NoteQueued(*record);
    }
    if (status == SendQueue::kFailed)
        RequestClose(record, record->accepted != 0, false);
}

// On success, the first connect request for this id is erased and its address becomes the peer. On
// failure, every request for the id is removed. Both clear connecting. The event follows after
// unlocking, carrying the record on success and flag 1 on failure.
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
// Sends the request the planner gave this target. A stream message continues from request->sent,
// so a message spread over passes keeps its bytes in order, while a datagram goes whole in one
// sendto. Would-block results wait for the next writable pass. Finished or failed requests get a
// SendFinished event and are freed and erased under the write lock.
void Quill_Session::IoSend(const SocketRef& target, std::vector<NetworkEvent>& out)
{
    if (!m_threads->ReadLock(m_listLock))
        return;
    // Searched under the read lock only, which is released before sending so the socket call never
    // holds the list.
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
            // A failure after some bytes leaves the message half sent and the peer's framing
            // broken, so the stream is closed. A failure before any byte only fails this request.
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
