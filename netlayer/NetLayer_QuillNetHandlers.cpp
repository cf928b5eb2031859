// The host's and the client's event handlers: every message is decoded and
// checked before anything acts on it, and the sender is the player the
// connection or datagram address belongs to.
#include "netlayer/NetLayer_QuillNet.h"

#include "core/Core_Clock.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_Level.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "network/Network_Quill_Session.h"
#include "network/Network_NetworkSocket.h"
#include "netlayer/NetLayer_NetMessage.h"

#include <algorithm>

namespace Quillworks {

namespace {

bool DecodeEvent(const NetworkEvent* event, NetDecodedMessage& m)
{
    return NetworkProtocol::Decode(event->messageType, event->payload,
                                   event->payloadLength > 0 ? static_cast<std::size_t>(event->payloadLength) : 0, m);
}

} // namespace

void QuillNet::OwnStreamClosed(int socketId)
{
    // A close this side asked for was counted by CloseOwnStream; any other
    // one loses the local player.
    int& closing = socketId == Network::kSocketServer ? m_closingHostStreams : m_closingClientStreams;
    if (closing > 0)
        --closing;
    else if (m_localPlayer)
        RemovePlayer(m_localPlayer.Get());
}

// ---- host ----

bool QuillNet::HostEventHandler(NetworkEvent* event)
{
    if (GetCurrent() != this)
        return true;
    switch (event->kind) {
    case Network::kEventSocketClosed:
        if (event->socketId == Network::kSocketServer)
            OwnStreamClosed(event->socketId);
        break;
    case Network::kEventConnectionClosed:
        m_heldJoins.erase(std::remove_if(m_heldJoins.begin(), m_heldJoins.end(),
                                         [&](const HeldJoin& j) { return j.address == event->address; }),
                          m_heldJoins.end());
        if (QuillPlayer* player = m_allPlayers->QueryPlayer(event->address))
            if (!player->IsLocal())
                RemovePlayer(player);
        break;
    case Network::kEventMessageReceived: {
        NetDecodedMessage m;
        if (DecodeEvent(event, m))
            HostMessage(event, m);
        break;
    }
    default:
        break;
    }
    return true;
}

void QuillNet::HostMessage(NetworkEvent* event, const NetDecodedMessage& m)
{
    if (!m_hosting)
        return;
    if (m.type == kNetJoinRequest) {
        // Only on a connection of the server socket.
        if (event->socketId == Network::kSocketServer)
            HostJoinRequest(event->address, m);
        return;
    }
    // Everything else only from a player, known by the address its
    // connection came from (datagrams: that same address).
    QuillPlayer* sender = m_allPlayers->QueryPlayer(event->address);
    if (!sender || sender->IsLocal())
        return;
    switch (m.type) {
    case kNetCreateGroup: {
        // Each group an id of its own, and no player makes more than its share.
        if (m.sender != sender->GetID() || QueryGroup(m.group, sender) ||
            CountGroupsOwnedBy(sender) >= m_limits.maxGroupsPerPlayer ||
            m.text.size() > static_cast<std::size_t>(std::max(0, m_limits.maxGroupNameLength)))
            return;
        Core::Pointer<QuillGroup> group(new QuillGroup(m.text, sender));
        group->SetID(m.group);
        for (std::uint32_t id : m.members)
            if (QuillPlayer* member = m_allPlayers->QueryPlayer(id))
                group->AddPlayer(member);
        CreateGroup(group.Get());
        break;
    }
    case kNetDestroyGroup:
        if (m.sender == sender->GetID())
            if (QuillGroup* group = QueryGroup(m.group, sender))
                if (group->GetOwner() == sender)
                    DestroyGroup(group);
        break;
    case kNetDestroyObject:
        HostDestroyObject(sender, m, event);
        break;
    case kNetText:
    case kNetData: {
        if (m.sender != sender->GetID())
            return;
        QuillGroup* group = QueryGroup(m.group, sender);
        if (!group)
            return;
        // Past its share the sender's message is dropped, for this game too.
        if (!RelayToGroup(m.type, event->payload, static_cast<std::size_t>(event->payloadLength), group, sender))
            return;
        if (group->Contains(m_localPlayer.Get()))
            NotifyTextOrData(m, sender);
        break;
    }
    case kNetKeyboardState:
        if (m.sender == sender->GetID() && sender->GetNetworkKeyboard())
            sender->GetNetworkKeyboard()->SetState(m.bytes, m.size);
        break;
    case kNetMouseState:
        if (m.sender == sender->GetID() && sender->GetNetworkMouse())
            sender->GetNetworkMouse()->SetState(m.bytes, m.size);
        break;
    case kNetSnapshotRequest:
        if (m.sender == sender->GetID())
            SendWorldSnapshot(sender);
        break;
    case kNetPingReply: {
        const double now = m_clock();
        if (m.sender != sender->GetID())
            return;
        sender->SetLastHeardMs(now);
        double ping = 0.0;
        for (const PingRecord& record : m_pingRecords)
            if (record.playerId == sender->GetID()) {
                ping = now - record.timeMs;
                break;
            }
        sender->SetPingTime(ping);
        break;
    }
    default:
        break;
    }
}

void QuillNet::HostJoinRequest(const NetworkAddress& address, const NetDecodedMessage& m, bool mayHold)
{
    std::int32_t code = 0;
    Core::Pointer<QuillPlayer> player;
    const bool member = m_allPlayers->QueryPlayer(address) != nullptr;
    if (member) {
        // One connection holds at most one player.
        code = kNetJoinIdTaken;
    } else if (GetSessionPlayersNumber() >= m_maxPlayers) {
        code = kNetJoinSessionFull;
    } else if (mayHold && IsRefusalPending(address)) {
        // A wrong password from this machine a moment ago: this join is
        // heard when the wait ends, with the others held meanwhile, and
        // nobody else of the machine is refused for it. Each connection
        // sends one join, so guesses are one per held connection per wait.
        m_heldJoins.push_back(HeldJoin{address, m});
        return;
    } else if (m_session->HasPassword() && m.text != m_session->GetPassword()) {
        code = kNetJoinWrongPassword;
        NoteWrongPassword(address);
    } else {
        // The player is reached at the address its connection came from,
        // whatever the record says, and never hosts.
        player = new QuillPlayer(m.player.name, false, false, address);
        player->AssignNewID();
        if (m_allPlayers->QueryPlayer(player->GetID())) {
            code = kNetJoinIdTaken;
        } else {
            Core::Pointer<NetMessage> request(new NetPlayerMessage(kNetJoinRequestKind, player.Get()));
            // Without a game to ask, nobody refuses.
            if (m_callback && !m_callback(request.Get()))
                code = kNetJoinRefusedByGame;
            else
                code = static_cast<std::int32_t>(player->GetID());
        }
    }
    // A member before the answer goes out: what the client sends once it
    // has the answer is a member's message.
    if (code > 0)
        m_session->AdmitConnection(Network::kSocketServer, address);
    std::vector<std::uint8_t> reply;
    NetworkPayloadWriter(reply).I32(code);
    SendOn(Network::kSocketServer, kNetJoinReply, reply.data(), reply.size(), address);
    if (member)
        return;
    if (code <= 0) {
        // The answer goes out, then the connection: a refused peer holds no slot.
        m_session->CloseConnectionWhenSent(Network::kSocketServer, address);
        return;
    }
    SendPlayerList(player.Get());
    AddPlayer(player.Get());
}

void QuillNet::AnswerHeldJoins()
{
    // The joins held for one wait are heard together when it ends; a wrong
    // password among them starts the next wait for later joins only.
    if (m_heldJoins.empty() || !m_hosting)
        return;
    std::vector<HeldJoin> due;
    std::vector<HeldJoin> waiting;
    for (HeldJoin& join : m_heldJoins)
        (IsRefusalPending(join.address) ? waiting : due).push_back(std::move(join));
    m_heldJoins = std::move(waiting);
    for (const HeldJoin& join : due) {
        // The game, asked about a joiner, may have ended the session.
        if (!m_hosting || !IsCurrent())
            return;
        HostJoinRequest(join.address, join.request, false);
    }
}

bool QuillNet::IsRefusalPending(const NetworkAddress& address) const
{
    const double now = m_clock();
    for (const RefusalRecord& r : m_refusals)
        if (r.ip == address.GetIp() && now < r.untilMs)
            return true;
    return false;
}

void QuillNet::NoteWrongPassword(const NetworkAddress& address)
{
    // Only machines still waiting are kept, at most a bounded number; the
    // one whose wait ends first goes to make room.
    const std::size_t kMachines = 256;
    const double now = m_clock();
    m_refusals.erase(std::remove_if(m_refusals.begin(), m_refusals.end(),
                                    [&](const RefusalRecord& r) { return r.untilMs <= now || r.ip == address.GetIp(); }),
                     m_refusals.end());
    if (m_refusals.size() >= kMachines)
        m_refusals.erase(std::min_element(m_refusals.begin(), m_refusals.end(),
                                          [](const RefusalRecord& a, const RefusalRecord& b) { return a.untilMs < b.untilMs; }));
    m_refusals.push_back(RefusalRecord{address.GetIp(), now + std::max(0, m_limits.refusalDelayMs)});
}

void QuillNet::NotifyTextOrData(const NetDecodedMessage& m, QuillPlayer* sender)
{
    if (m.type == kNetText) {
        Core::Pointer<NetMessage> text(new NetTextMessage(m.text, sender));
        Notify(text.Get());
    } else {
        Core::Pointer<NetMessage> data(
            new NetDataMessage(kNetDataMessage, m.code, m.size, m.size ? m.bytes : nullptr, sender));
        Notify(data.Get());
    }
}

void QuillNet::HostDestroyObject(QuillPlayer* sender, const NetDecodedMessage& m, const NetworkEvent* event)
{
    // Only the object's owner may destroy it.
    if (m.sender != sender->GetID() || !DropNetObject(m.sender, m.group))
        return;
    RelayToGroup(kNetDestroyObject, event->payload, static_cast<std::size_t>(event->payloadLength), nullptr, sender);
}

// ---- client ----

bool QuillNet::ClientEventHandler(NetworkEvent* event)
{
    if (GetCurrent() != this)
        return true;
    switch (event->kind) {
    case Network::kEventSocketClosed:
        if (event->socketId == Network::kSocketClientStream)
            OwnStreamClosed(event->socketId);
        break;
    case Network::kEventMessageReceived: {
        NetDecodedMessage m;
        if (!DecodeEvent(event, m))
            break;
        if (event->socketId == Network::kSocketBroadcastListener) {
            if (m.type == kNetAdvertisement)
                ClientAdvertisement(event, m);
            break;
        }
        // The stream is connected to the host; datagrams count only from
        // the host's address.
        if (event->socketId == Network::kSocketClientStream ||
            (event->socketId == Network::kSocketClientDatagram && event->address == m_hostAddress))
            ClientMessage(event, m);
        break;
    }
    default:
        break;
    }
    return true;
}

void QuillNet::ClientAdvertisement(const NetworkEvent* event, const NetDecodedMessage& m)
{
    if (m_joined)
        return;
    QuillBroadcast heard(m.advertisement);
    // An advertisement speaks for the machine that sent it only.
    if (heard.GetHostAddress().GetIp() != event->address.GetIp())
        return;
    for (QuillBroadcast& known : m_sessions) {
        if (known.GetHostAddress() == heard.GetHostAddress()) {
            known = heard;
            return;
        }
    }
    m_sessions.push_back(heard);
}

void QuillNet::ClientMessage(NetworkEvent* event, const NetDecodedMessage& m)
{
    switch (m.type) {
    case kNetJoinReply: {
        // Only as the answer to this side's own join request.
        if (!m_joining || event->socketId != Network::kSocketClientStream || !m_localPlayer)
            return;
        {
            std::int32_t code = m.code;
            Core::Pointer<NetMessage> result(new NetDataMessage(kNetJoinResult, 0, sizeof code, &code, nullptr));
            Notify(result.Get());
        }
        // Player ids start at 1: anything else is a refusal or damage.
        if (m.code > 0 && m_localPlayer) {
            m_joined = true;
            m_session->CloseBroadcastListener(false);
            m_localPlayer->SetID(static_cast<std::uint32_t>(m.code));
        }
        break;
    }
    case kNetPlayerJoined:
    case kNetPlayerLeft: {
        if (!m_joined)
            return;
        Core::Pointer<QuillPlayer> player(new QuillPlayer());
        player->ReadRecord(event->payload, static_cast<std::size_t>(event->payloadLength));
        // This side's own player comes and goes with the session only.
        if (m_localPlayer && player->GetID() == m_localPlayer->GetID())
            return;
        if (m.type == kNetPlayerJoined)
            AddPlayer(player.Get());
        else
            RemovePlayer(player.Get());
        break;
    }
    case kNetCreateObject:
        ClientCreateObject(m);
        break;
    case kNetDestroyObject:
        ClientDestroyObject(m);
        break;
    case kNetObjectSync:
        ClientSync(m);
        break;
    case kNetWorldSnapshot:
        ClientSnapshot(m);
        break;
    case kNetText:
    case kNetData: {
        QuillPlayer* sender = m_allPlayers->QueryPlayer(m.sender);
        // A relay echoes this side's own messages back.
        if (sender && !sender->IsLocal())
            NotifyTextOrData(m, sender);
        break;
    }
    case kNetLevelName: {
        Game* game = Game::GetInstance();
        if (!game || !m_joined)
            return;
        Level* level = game->GetCurrentLevel();
        if (!level || level->GetName() != m.text)
            game->GoToLevel(m.text);
        break;
    }
    case kNetPingRequest:
        if (m_localPlayer && m_joined) {
            std::vector<std::uint8_t> reply;
            NetworkPayloadWriter(reply).U32(m_localPlayer->GetID());
            SendOn(Network::kSocketClientDatagram, kNetPingReply, reply.data(), reply.size(), m_hostAddress);
        }
        break;
    default:
        break;
    }
}

} // namespace Quillworks
