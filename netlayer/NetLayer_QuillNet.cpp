// The network layer's life cycle, sending, players and groups.
#include "netlayer/NetLayer_QuillNet.h"

#include "core/Core_Clock.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "network/Network_Quill_Session.h"
#include "network/Network_NetworkSocket.h"
#include "netlayer/NetLayer_NetMessage.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Quillworks {

namespace {

// The one started layer in the process. Start sets it, and a failed Start, Shutdown or the
// destructor of this layer clears it. IsCurrent also needs a live session, so being set here alone
// is not enough.
QuillNet* g_current = nullptr;

// Every layer that has been constructed and not yet destroyed. It is a function-local static, so
// it exists before the first constructor pushes into it. IsLive searches it because scripts hold
// layer pointers without counting them.
std::vector<const QuillNet*>& LiveLayers()
{
    static std::vector<const QuillNet*> layers;
    return layers;
}

} // namespace

// Defaults until Start: one sync per second, sessions heard by broadcast expire after 0.5 s, and
// time comes from Core::GetTimeMs.
QuillNet::QuillNet()
    : m_session(nullptr), m_idleReturnTimeMs(0), m_eventTimeBudgetMs(0), m_isHost(false), m_hosting(false),
      m_joined(false), m_joining(false), m_stopping(false), m_closingHostStreams(0), m_closingClientStreams(0), m_broadcastPort(0), m_serverPort(0), m_broadcastScope(0),
      m_broadcastInterval(0.0f), m_maxPlayers(0), m_syncRate(1), m_syncPeriod(0.0f), m_syncAccumulator(0.0f),
      m_sessionTimeOut(0.5f), m_clock(&Core::GetTimeMs)
{
    // The manager must be started before Start can ask it for a session.
    m_manager.Startup();
    // The everybody group has no owner. QueryGroup therefore matches it for any owner, and
    // ForgetGroupsOf never erases it.
    m_allPlayers = new QuillGroup("All_Players", nullptr);
    // The protocol names everybody by group id 1.
    m_allPlayers->SetID(1);
    // It stays the first entry of m_groups; Shutdown cuts the list back to just this group.
    m_groups.push_back(m_allPlayers);
    LiveLayers().push_back(this);
}

// The layer is still registered as live and may still be current while the sessions are destroyed,
// so their last events can still reach the handlers.
QuillNet::~QuillNet()
{
    // Stopping delivers the sessions' last events, which still reach this
    // layer while it is whole.
    m_stopping = true;
    m_manager.DestroyAllSessions();
    m_session = nullptr;
    m_groups.clear();
    // Another layer may be the current one; only a self-reference is cleared.
    if (g_current == this)
        g_current = nullptr;
    std::vector<const QuillNet*>& live = LiveLayers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void QuillNet::SetClock(std::function<double()> clock)
{
    // An empty function falls back to Core::GetTimeMs, so m_clock can always be called.
    m_clock = clock ? std::move(clock) : std::function<double()>(&Core::GetTimeMs);
}

bool QuillNet::IsLive(const QuillNet* layer)
{
    const std::vector<const QuillNet*>& live = LiveLayers();
    // Null is never live. Otherwise this is a linear search of the registry.
    return layer && std::find(live.begin(), live.end(), layer) != live.end();
}

QuillNet* QuillNet::GetCurrent() { return g_current; }

bool QuillNet::IsCurrent() const { return g_current == this && m_session; }

bool QuillNet::Start(bool isHost, Callback callback, const Core::String& sessionName, const Core::String& password,
                     int eventTimeBudgetMs, int idleReturnTimeMs, int syncRate, std::uint16_t broadcastPort,
                     std::uint16_t serverPort)
{
    // A second Start while any layer is current fails and leaves this layer untouched.
    if (g_current)
        return false;
    // Set before the session exists. Each failure path below clears it again, so Start can be
    // retried.
    g_current = this;
    Network::NetworkEventHandler handler;
    // The lambda captures this, so every event of the session goes to one of this layer's two
    // handlers, chosen once per Start.
    if (isHost)
        handler = [this](NetworkEvent* event) { return HostEventHandler(event); };
    else
        handler = [this](NetworkEvent* event) { return ClientEventHandler(event); };
    const Core::String empty;
    // Before it has joined, a connection may send its join request alone.
    GetNetworkSettings().admissionMessageType = kNetJoinRequest;
    // Only a host passes its password. The flag is 1 just for a host with a non-empty password.
    m_session = m_manager.CreateSession(sessionName, isHost ? password : empty,
                                        isHost && !password.empty() ? 1 : 0, handler, 0, 0, 0, 0, 1);
    if (!m_session) {
        g_current = nullptr;
        return false;
    }
    // The callback and ports are kept only once a session exists.
    m_callback = callback;
    m_broadcastPort = broadcastPort;
    m_serverPort = serverPort;
    // A client hears host advertisements on the broadcast port. If it cannot listen, the new
    // session is destroyed and the layer is no longer current.
    if (!isHost && !m_session->OpenBroadcastListener(broadcastPort)) {
        m_manager.DestroySession(m_session);
        m_session = nullptr;
        g_current = nullptr;
        return false;
    }
    m_isHost = isHost;
    m_idleReturnTimeMs = idleReturnTimeMs;
    m_eventTimeBudgetMs = eventTimeBudgetMs;
    // A rate of zero or below becomes 1. For example, a rate of 20 gives a period of 0.05 s, and 0
    // gives 1.0 s.
    m_syncRate = syncRate <= 0 ? 1 : syncRate;
    m_syncPeriod = 1.0f / static_cast<float>(m_syncRate);
    m_syncAccumulator = 0.0f;
    return true;
}

bool QuillNet::Host(const Core::String& playerName, std::uint32_t maxPlayers, int broadcastScope,
                    float broadcastInterval)
{
    // Host needs a layer started as host that is not already hosting.
    if (!IsCurrent() || !m_isHost || m_hosting)
        return false;
    const NetworkAddress bind(m_session->GetHostAddressText(), m_serverPort);
    // The limit is clamped to fit an int. For example, 0xFFFFFFFF becomes INT_MAX.
    if (!m_session->StartServer(bind, static_cast<int>(std::min<std::uint32_t>(maxPlayers, INT_MAX))))
        return false;
    m_maxPlayers = maxPlayers;
    // Connections are strangers until their join is accepted.
    m_session->SetSocketFlags(Network::kSocketServer, Network::kFlagAutoReceive | Network::kFlagAdmission);
    // The datagram socket below binds to the server's own local address, so a member reaches the
    // host by stream and by datagram at one address.
    m_session->GetLocalAddress(Network::kSocketServer, m_hostAddress);
    if (!m_session->CreateSocket(Network::kSocketHostDatagram, Network::kSocketDatagram, m_hostAddress,
                                 Network::kFlagAutoReceive, Network::kOptionNonBlocking)) {
        // The server's closing event arrives later. The counter lets the handler tell it apart
        // from a session opened after this one.
        if (m_session->StopServer(true))
            ++m_closingHostStreams;
        return false;
    }
    m_broadcastScope = broadcastScope;
    m_broadcastInterval = broadcastInterval;
    std::vector<std::uint8_t> advertisement;
    BuildAdvertisement(advertisement);
    // The interval is in seconds and the call takes ms, so 0.5 becomes 500. m_hosting is still
    // false, so this advertisement reports 1 player.
    if (!m_session->StartBroadcast(m_broadcastPort, broadcastScope, static_cast<int>(broadcastInterval * 1000.0f),
                                   kNetAdvertisement, advertisement.data(), static_cast<int>(advertisement.size()),
                                   0)) {
        // Undone in reverse order: datagram socket first, then the server.
        m_session->CloseSocket(Network::kSocketHostDatagram, true);
        if (m_session->StopServer(true))
            ++m_closingHostStreams;
        return false;
    }
    {
        // The game hears that the session is hosted while m_hosting is still false.
        Core::Pointer<NetMessage> hosted(new NetSessionMessage(kNetSessionHosted, m_hostAddress));
        Notify(hosted.Get());
    }
    // Set before AddPlayer, so the host's own player takes AddPlayer's host branch: network
    // devices and a last-heard time.
    m_hosting = true;
    Core::Pointer<QuillPlayer> player(new QuillPlayer(playerName, true, true, m_hostAddress));
    player->AssignNewID();
    m_localPlayer = player;
    AddPlayer(player.Get());
    m_hostAddress = player->GetAddress();
    return true;
}

bool QuillNet::Join(const Core::String& playerName, const NetworkAddress& hostAddress, const Core::String& password)
{
    // A join is refused while not started or while already joined.
    if (!IsCurrent() || m_joined)
        return false;
    const NetworkAddress bind(GetNetworkSettings().bindAddress, 0);
    // The stream is created with no auto-receive flag, so the host's reply is read by the explicit
    // Receive below.
    if (!m_session->CreateSocket(Network::kSocketClientStream, Network::kSocketStream, bind, 0, 0))
        return false;
    if (!m_session->Connect(Network::kSocketClientStream, hostAddress)) {
        CloseOwnStream(Network::kSocketClientStream);
        return false;
    }
    NetworkAddress local;
    // The datagram socket shares the stream's local address, which is also the address written
    // into the join record.
    m_session->GetLocalAddress(Network::kSocketClientStream, local);
    if (!m_session->CreateSocket(Network::kSocketClientDatagram, Network::kSocketDatagram, local, Network::kFlagAutoReceive,
                                 Network::kOptionNonBlocking)) {
        CloseOwnStream(Network::kSocketClientStream);
        return false;
    }
    // The local player has no id yet. Because it is not a host, AddPlayer only puts it into the
    // everybody group.
    Core::Pointer<QuillPlayer> player(new QuillPlayer(playerName, true, false, local));
    m_localPlayer = player;
    AddPlayer(player.Get());

    NetPlayerRecord record;
    // Id 0 in the request leaves the id to the host. The address is the raw sockaddr bytes.
    record.id = 0;
    record.host = false;
    std::memcpy(record.address.bytes, &local.GetSockAddr(), sizeof record.address.bytes);
    record.name = playerName;
    NetworkProtocol::EncodeJoinRequest(password, record, m_sendBuffer);
    std::vector<NetworkEvent> events;
    m_hostAddress = hostAddress;
    // Receive runs only if the send succeeded, so `received` is false when either step fails.
    bool received = SendOn(Network::kSocketClientStream, kNetJoinRequest, m_sendBuffer.data(), m_sendBuffer.size(),
                           hostAddress) &&
                    m_session->Receive(Network::kSocketClientStream, events);
    if (received) {
        // The handlers see m_joining while the reply is dispatched inside Join. Whether the join
        // worked is read from m_joined afterwards.
        m_joining = true;
        m_session->DispatchEvents(events);
        m_joining = false;
    }
    // The events' messages are released on both outcomes.
    Network::Quill_Session::ReleaseEventMessages(events);
    if (received && m_joined) {
        // From now on the stream is read by ProcessEvents in UpdateSession rather than by explicit
        // Receive calls.
        m_session->SetSocketFlags(Network::kSocketClientStream, Network::kFlagAutoReceive);
        Core::Pointer<NetMessage> joined(new NetSessionMessage(kNetJoined, m_hostAddress));
        Notify(joined.Get());
        return true;
    }
    // Failure undoes everything Join set up: a counted stream close, the datagram socket, the
    // players, the local player and the host address.
    m_joined = false;
    CloseOwnStream(Network::kSocketClientStream);
    m_session->CloseSocket(Network::kSocketClientDatagram, false);
    m_allPlayers->Clear();
    m_localPlayer = nullptr;
    m_hostAddress = NetworkAddress();
    return false;
}

// A close is counted only when CloseSocket reports it. The server socket counts for the host; any
// other socket counts for the client.
void QuillNet::CloseOwnStream(int socketId)
{
    // Its closing event comes later and must not end a session opened since.
    if (m_session && m_session->CloseSocket(socketId, false))
        ++(socketId == Network::kSocketServer ? m_closingHostStreams : m_closingClientStreams);
}

bool QuillNet::ListenForSessions()
{
    // Not while the session is being stopped: its sockets are going.
    return IsCurrent() && !m_stopping && m_session->OpenBroadcastListener(m_broadcastPort);
}

bool QuillNet::Shutdown()
{
    // Shutdown does nothing unless this layer is the current one with a session.
    if (!IsCurrent())
        return false;
    // Replicated objects, prototypes and components are dropped before the sessions go.
    m_prototypes.clear();
    m_netObjects.clear();
    m_objectComponents.clear();
    // Stopping closes every socket; those events end a hosted or joined
    // session through the handlers before the session goes.
    m_stopping = true;
    // The current session is destroyed first, then any others the manager still holds, both with
    // m_stopping set.
    m_manager.DestroySession(m_session);
    m_manager.DestroyAllSessions();
    m_stopping = false;
    // Pending-close counts start again at zero for the next session.
    m_closingHostStreams = 0;
    m_closingClientStreams = 0;
    m_session = nullptr;
    g_current = nullptr;
    m_hosting = false;
    m_joined = false;
    m_isHost = false;
    m_localPlayer = nullptr;
    m_allPlayers->Clear();
    // Only the everybody group survives, now emptied.
    m_groups.assign(1, m_allPlayers);
    m_sessions.clear();
    m_pingRecords.clear();
    m_refusals.clear();
    m_heldJoins.clear();
    return true;
}

// Without a local player this is never a network game. A host counts once it is hosting, a client
// once it has joined.
bool QuillNet::IsNetworkGame() const
{
    if (!m_localPlayer)
        return false;
    return m_isHost ? m_hosting : m_joined;
}

// 0 stands for no local player.
int QuillNet::GetLocalPlayerId() { return m_localPlayer ? static_cast<int>(m_localPlayer->GetID()) : 0; }

int QuillNet::GetPlayerId(QuillPlayer* player) { return player ? static_cast<int>(player->GetID()) : 0; }

Input::Keyboard* QuillNet::GetPlayerKeyboard(QuillPlayer* player) { return player ? player->GetKeyboard() : nullptr; }

Input::Mouse* QuillNet::GetPlayerMouse(QuillPlayer* player) { return player ? player->GetMouse() : nullptr; }

bool QuillNet::Notify(NetMessage* message)
{
    // Without a callback, messages are dropped and Notify reports false. Otherwise it returns the
    // callback's own answer.
    if (!m_callback)
        return false;
    return m_callback(message);
}

void QuillNet::BuildAdvertisement(std::vector<std::uint8_t>& out)
{
    NetAdvertisementRecord ad;
    std::memcpy(ad.address.bytes, &m_hostAddress.GetSockAddr(), sizeof ad.address.bytes);
    ad.maxPlayers = m_maxPlayers;
    // During Host, m_hosting is still false, so the first advertisement says 1 player. Later
    // refreshes give the full count.
    ad.players = m_hosting ? GetSessionPlayersNumber() : 1;
    ad.passwordProtected = m_session->HasPassword();
    ad.sessionName = m_session->GetSessionName();
    ad.networkId = m_networkId;
    NetworkProtocol::EncodeAdvertisement(ad, out);
}

// ---- per frame ----

void QuillNet::Update(float dt)
{
    // Sessions are processed first, so the online list is built from this frame's advertisements.
    UpdateSession(dt);
    UpdateOnlineSessions();
}

void QuillNet::UpdateSession(float dt)
{
    if (!IsCurrent())
        return;
    m_syncAccumulator += dt;
    // Each heard session ages by dt and is dropped once its age reaches the time-out. For example,
    // with a 0.5 s time-out and 0.25 s frames, an advertisement not refreshed goes on the second
    // frame (age 0.5).
    for (QuillBroadcast& session : m_sessions)
        session.SetAge(session.GetAge() + dt);
    m_sessions.erase(std::remove_if(m_sessions.begin(), m_sessions.end(),
                                    [this](const QuillBroadcast& b) { return m_sessionTimeOut <= b.GetAge(); }),
                     m_sessions.end());
    int delivered = 0;
    int remaining = 0;
    // A host pings, answers held joins and refreshes its advertisement before handling events. It
    // sends state only after the events, and only if still current.
    if (m_isHost) {
        SendPings();
        AnswerHeldJoins();
        if (m_hosting) {
            std::vector<std::uint8_t> advertisement;
            BuildAdvertisement(advertisement);
            m_session->UpdateBroadcast(advertisement.data(), static_cast<int>(advertisement.size()));
        }
        m_session->ProcessEvents(m_eventTimeBudgetMs, m_idleReturnTimeMs, delivered, remaining);
        // A handler may have ended everything.
        if (!IsCurrent())
            return;
        if (m_syncAccumulator >= m_syncPeriod) {
            SyncTick(dt);
            SendLevelName();
            SendObjectSyncs();
        }
    } else {
        // A client sends input before processing events, and only once it has joined.
        if (m_syncAccumulator >= m_syncPeriod) {
            SyncTick(dt);
            if (IsNetworkGame())
                SendLocalInput();
        }
        m_session->ProcessEvents(m_eventTimeBudgetMs, m_idleReturnTimeMs, delivered, remaining);
    }
}

void QuillNet::SyncTick(float dt)
{
    // At most one tick per frame, no backlog.
    m_syncAccumulator -= m_syncPeriod;
    if (m_syncAccumulator > dt)
        m_syncAccumulator = dt;
}

void QuillNet::SendPings()
{
    // Checked twice because dropping silent players can end hosting or clear the local player.
    if (!m_hosting || !m_localPlayer)
        return;
    DropSilentPlayers();
    if (!m_hosting || !m_localPlayer)
        return;
    // Only the latest round's send times are kept, one record per remote member.
    m_pingRecords.clear();
    std::vector<std::uint8_t> payload;
    // The payload is the host player's id as a U32. One datagram goes to each remote member every
    // host update while hosting.
    NetworkPayloadWriter(payload).U32(m_localPlayer->GetID());
    const double now = m_clock();
    for (const Core::Pointer<QuillPlayer>& member : m_allPlayers->GetPlayers()) {
        if (member->IsLocal())
            continue;
        m_pingRecords.push_back({member->GetID(), now});
        SendOn(Network::kSocketHostDatagram, kNetPingRequest, payload.data(), payload.size(), member->GetAddress());
    }
}

void QuillNet::DropSilentPlayers()
{
    // A member is silent when the time since it was last heard reaches pingTimeoutMs. For example,
    // with a 5000 ms limit, a member last heard 5000 ms ago is dropped.
    const double now = m_clock();
    for (const Core::Pointer<QuillPlayer>& member : m_allPlayers->GetPlayers()) {
        if (member->IsLocal() || now - member->GetLastHeardMs() < m_limits.pingTimeoutMs)
            continue;
        // A stopped process keeps its connection open; only the pings tell.
        m_session->CloseConnection(Network::kSocketServer, member->GetAddress(), false);
        RemovePlayer(member.Get());
        // The loop stops as soon as a removal has ended hosting.
        if (!m_hosting)
            return;
    }
}

void QuillNet::SendLevelName()
{
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    // Sent only by a hosting host with a current level.
    if (!level || !m_hosting)
        return;
    m_sendBuffer.clear();
    NetworkPayloadWriter(m_sendBuffer).CString(level->GetName());
    // Unreliable to every remote player on each sync tick.
    SendToGroup(kNetLevelName, m_sendBuffer.data(), m_sendBuffer.size(), nullptr, false);
}

// ---- sending ----

bool QuillNet::SendOn(int socketId, int type, const void* data, std::size_t length, const NetworkAddress& to)
{
    // Lengths whose size plus the message header would overflow an int are refused.
    if (!m_session || length > static_cast<std::size_t>(INT_MAX - Network::kMessageHeaderSize))
        return false;
    return m_session->Send(socketId, type, data, static_cast<int>(length), to, nullptr, 1);
}

bool QuillNet::SendToGroup(int type, const void* data, std::size_t length, QuillGroup* group, bool reliable)
{
    // A client ignores the group and always sends to the host.
    if (!IsCurrent())
        return false;
    if (!m_isHost) {
        if (!m_joined)
            return false;
        return SendOn(reliable ? Network::kSocketClientStream : Network::kSocketClientDatagram, type, data, length, m_hostAddress);
    }
    if (!m_hosting)
        return false;
    // `SendOn(...) && ok` keeps sending to the remaining members after a failure. The result is
    // false if any send failed.
    bool ok = true;
    const QuillGroup::Players members = (group ? group : m_allPlayers.Get())->GetPlayers();
    for (const Core::Pointer<QuillPlayer>& member : members)
        if (!member->IsLocal())
            ok = SendOn(reliable ? Network::kSocketServer : Network::kSocketHostDatagram, type, data, length,
                        member->GetAddress()) &&
                 ok;
    return ok;
}

bool QuillNet::RelayToGroup(int type, const void* data, std::size_t length, QuillGroup* group, QuillPlayer* sender)
{
    // Charged to the sender while it waits for slow readers; past the
    // sender's share it is dropped, whole, for every member.
    if (!m_hosting || length > static_cast<std::size_t>(INT_MAX - Network::kMessageHeaderSize))
        return false;
    std::vector<NetworkAddress> to;
    const QuillGroup::Players members = (group ? group : m_allPlayers.Get())->GetPlayers();
    for (const Core::Pointer<QuillPlayer>& member : members)
        if (!member->IsLocal())
            to.push_back(member->GetAddress());
    return m_session->Relay(Network::kSocketServer, type, data, static_cast<int>(length), to, sender->GetRelayShare());
}

bool QuillNet::SendToPlayer(int type, const void* data, std::size_t length, QuillPlayer* player, bool reliable)
{
    if (!IsCurrent())
        return false;
    // A host needs a player. A client ignores the player and always sends to the host.
    if (m_isHost) {
        if (!m_hosting || !player)
            return false;
        return SendOn(reliable ? Network::kSocketServer : Network::kSocketHostDatagram, type, data, length, player->GetAddress());
    }
    if (!m_joined)
        return false;
    return SendOn(reliable ? Network::kSocketClientStream : Network::kSocketClientDatagram, type, data, length, m_hostAddress);
}

bool QuillNet::SendToAll(unsigned int type, const void* data, std::size_t length, bool reliable)
{
    return SendToGroup(static_cast<int>(type), data, length, nullptr, reliable);
}

// ---- players ----

void QuillNet::AddPlayer(QuillPlayer* player)
{
    if (!player)
        return;
    // The player is held by Core::Pointer for the length of the call.
    Core::Pointer<QuillPlayer> hold(player);
    // A hosting host stamps the newcomer's last-heard time now, so its ping time-out starts at the
    // join. Only remote players get a relay share.
    if (m_isHost && m_hosting) {
        player->CreateNetworkDevices();
        player->SetLastHeardMs(m_clock());
        if (!player->IsLocal())
            player->SetRelayShare(std::make_shared<SendShare>(m_limits.relayShareBytes));
        // The joined record goes to the remote members already listed. The newcomer is not yet
        // among them, so SendPlayerList must tell it who is there.
        std::vector<std::uint8_t> record;
        player->WriteRecord(record);
        for (const Core::Pointer<QuillPlayer>& member : m_allPlayers->GetPlayers())
            if (!member->IsLocal())
                SendOn(Network::kSocketServer, kNetPlayerJoined, record.data(), record.size(), member->GetAddress());
    }
    // On a client, the host's player takes the peer address of the client stream as its address.
    if (!m_isHost && player->IsHost() && m_session) {
        NetworkAddress peer;
        if (m_session->GetPeerAddress(Network::kSocketClientStream, peer))
            player->SetAddress(peer);
    }
    // If the everybody group does not take the player, the game is not told. Any joined records a
    // host has already sent stay sent.
    if (!m_allPlayers->AddPlayer(player))
        return;
    Core::Pointer<NetMessage> joined(new NetPlayerMessage(kNetPlayerJoinedKind, player));
    Notify(joined.Get());
}

void QuillNet::RemovePlayer(QuillPlayer* player)
{
    if (!player)
        return;
    Core::Pointer<QuillPlayer> hold(player);
    const bool wasLocal = player->IsLocal();
    const bool wasHost = player->IsHost();
    {
        Core::Pointer<NetMessage> left(new NetPlayerMessage(kNetPlayerLeftKind, player));
        Notify(left.Get());
    }
    // The leaving player's own groups are forgotten as well.
    m_allPlayers->RemovePlayer(player->GetID());
    ForgetGroupsOf(player->GetID());
    if (m_isHost && m_hosting) {
        std::vector<std::uint8_t> record;
        player->WriteRecord(record);
        // The leaver is already out of the list, so only the remaining remote members get the left
        // record.
        for (const Core::Pointer<QuillPlayer>& member : m_allPlayers->GetPlayers())
            if (!member->IsLocal())
                SendOn(Network::kSocketServer, kNetPlayerLeft, record.data(), record.size(), member->GetAddress());
    }
    // A client whose own player leaves ends its joined session.
    if (wasLocal) {
        if (m_joined)
            EndJoinedSession();
        m_localPlayer = nullptr;
    }
    if (wasHost) {
        // A client that sees the host leave ends its session. A host whose own player leaves
        // closes its sockets, tells the game and stops the server.
        if (m_joined) {
            EndJoinedSession();
            m_localPlayer = nullptr;
        }
        if (m_hosting) {
            m_hosting = false;
            if (m_session) {
                CloseOwnStream(Network::kSocketServer);
                m_session->CloseSocket(Network::kSocketHostDatagram, false);
            }
            Core::Pointer<NetMessage> ended(new NetSessionMessage(kNetSessionEnded, m_hostAddress));
            Notify(ended.Get());
            m_allPlayers->Clear();
            m_localPlayer = nullptr;
            if (m_session)
                m_session->StopServer(false);
        }
    }
}

void QuillNet::EndJoinedSession()
{
    // m_joined is cleared first, so the stream's closing event no longer finds a joined session.
    m_joined = false;
    if (m_session) {
        CloseOwnStream(Network::kSocketClientStream);
        m_session->CloseSocket(Network::kSocketClientDatagram, false);
    }
    Core::Pointer<NetMessage> ended(new NetSessionMessage(kNetSessionEnded, m_hostAddress));
    Notify(ended.Get());
    m_allPlayers->Clear();
}

void QuillNet::SendPlayerList(QuillPlayer* newPlayer)
{
    if (!newPlayer)
        return;
    std::vector<std::uint8_t> record;
    // Every listed member is sent, including the newcomer itself and the host's own player, each
    // as a joined record over the server stream.
    for (const Core::Pointer<QuillPlayer>& member : m_allPlayers->GetPlayers()) {
        member->WriteRecord(record);
        SendOn(Network::kSocketServer, kNetPlayerJoined, record.data(), record.size(), newPlayer->GetAddress());
    }
}

// ---- groups ----

void QuillNet::ForgetGroupsOf(std::uint32_t playerId)
{
    // Groups the player owned are erased. The ownerless everybody group never matches, and it is
    // skipped when removing the player from the remaining groups.
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                  [playerId](const Core::Pointer<QuillGroup>& g) {
                                      return g->GetOwner() && g->GetOwner()->GetID() == playerId;
                                  }),
                   m_groups.end());
    for (const Core::Pointer<QuillGroup>& group : m_groups)
        if (group != m_allPlayers)
            group->RemovePlayer(playerId);
}

int QuillNet::CountGroupsOwnedBy(const QuillPlayer* owner) const
{
    // The owner is matched by pointer, so a null owner counts the ownerless groups, the everybody
    // group among them.
    return static_cast<int>(std::count_if(m_groups.begin(), m_groups.end(),
                                          [owner](const Core::Pointer<QuillGroup>& g) { return g->GetOwner() == owner; }));
}

QuillGroup* QuillNet::QueryGroup(std::uint32_t id, QuillPlayer* owner)
{
    // The first match wins, and ownerless groups match any owner. For example, id 1 finds the
    // everybody group.
    if (!owner)
        owner = m_localPlayer.Get();
    for (const Core::Pointer<QuillGroup>& group : m_groups)
        if (group->GetID() == id && (!group->GetOwner() || group->GetOwner() == owner))
            return group.Get();
    return nullptr;
}

QuillGroup* QuillNet::QueryGroup(const Core::String& name, QuillPlayer* owner)
{
    if (!owner)
        owner = m_localPlayer.Get();
    for (const Core::Pointer<QuillGroup>& group : m_groups)
        if (group->GetName() == name && (!group->GetOwner() || group->GetOwner() == owner))
            return group.Get();
    return nullptr;
}

bool QuillNet::CreateGroup(QuillGroup* group)
{
    if (!m_localPlayer || !group)
        return false;
    Core::Pointer<QuillGroup> hold(group);
    // A host keeps the group locally and sends no message.
    if (m_isHost) {
        if (!m_hosting)
            return false;
        m_groups.push_back(hold);
        return true;
    }
    if (!m_joined)
        return false;
    // A client makes itself the owner and refuses empty groups. The group is announced reliably to
    // the host and kept only if that send works.
    group->SetOwner(m_localPlayer.Get());
    if (group->GetSize() == 0)
        return false;
    std::vector<std::uint32_t> members;
    for (const Core::Pointer<QuillPlayer>& member : group->GetPlayers())
        members.push_back(member->GetID());
    NetworkProtocol::EncodeCreateGroup(m_localPlayer->GetID(), group->GetID(), group->GetName(), members,
                                       m_sendBuffer);
    if (!SendToGroup(kNetCreateGroup, m_sendBuffer.data(), m_sendBuffer.size(), nullptr, true))
        return false;
    m_groups.push_back(hold);
    return true;
}

bool QuillNet::DestroyGroup(QuillGroup* group)
{
    if (!m_localPlayer || !group)
        return false;
    Core::Pointer<QuillGroup> hold(group);
    // The session's group of everybody stays.
    if (group == m_allPlayers.Get())
        return false;
    const auto erase = [this, group]() {
        m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                      [group](const Core::Pointer<QuillGroup>& g) { return g.Get() == group; }),
                       m_groups.end());
    };
    // A host erases the group at once. A client first tells the host, by owner and group id, and
    // erases it only if that send works.
    if (m_isHost) {
        if (!m_hosting)
            return false;
        erase();
        return true;
    }
    if (!m_joined)
        return false;
    NetworkProtocol::EncodeIdPair(m_localPlayer->GetID(), group->GetID(), m_sendBuffer);
    if (!SendToGroup(kNetDestroyGroup, m_sendBuffer.data(), m_sendBuffer.size(), nullptr, true))
        return false;
    erase();
    return true;
}

} // namespace Quillworks
