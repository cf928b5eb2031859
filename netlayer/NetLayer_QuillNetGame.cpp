// What the game does through the network layer: start listening, host,
// join and stop, the list of sessions it may join, and the dispatcher that
// turns session events into the game's network hooks.
#include "netlayer/NetLayer_QuillNet.h"

#include "framework/Quillworks_Game.h"
#include "netlayer/NetLayer_NetMessage.h"

#include <cstring>

namespace Quillworks {

namespace {

// The game's values: 5 ms of event delivery a frame, back once idle for 3
// ms, 60 sync ticks a second, advertisements every 0.25 s to the hosts of
// the same network (scope 1).
const int kEventBudgetMs = 5;
const int kIdleReturnMs = 3;
const int kSyncRate = 60;
const int kBroadcastScope = 1;
const float kBroadcastInterval = 0.25f;

} // namespace

bool QuillNet::DispatchNetworkMessage(NetMessage* message)
{
    Game* game = Game::GetInstance();
    if (!game || !message)
        return false;
    NetPlayerMessage* player = dynamic_cast<NetPlayerMessage*>(message);
    switch (message->GetKind()) {
    case kNetSessionHosted:
        game->OnSessionHosted();
        break;
    case kNetJoined:
        game->OnJoined();
        break;
    case kNetJoinRequestKind:
        return player && game->OnJoinRequest(player->GetPlayer());
    case kNetJoinResult: {
        NetDataMessage* data = dynamic_cast<NetDataMessage*>(message);
        // A result that does not hold exactly one code, or holds no player id
        // and no refusal, is damaged: the join failed.
        std::int32_t code = kNetJoinRefusedByGame;
        if (data && data->GetData() && data->GetSize() == static_cast<int>(sizeof code))
            std::memcpy(&code, data->GetData(), sizeof code);
        if (code == 0)
            code = kNetJoinRefusedByGame;
        game->OnJoinResult(code > 0 ? 0 : code);
        break;
    }
    case kNetPlayerJoinedKind:
        if (player)
            game->OnPlayerJoined(player->GetPlayer());
        break;
    case kNetPlayerLeftKind:
        if (player)
            game->OnPlayerLeft(player->GetPlayer());
        break;
    case kNetTextMessage:
        if (NetTextMessage* text = dynamic_cast<NetTextMessage*>(message))
            game->OnTextMessage(text->GetSender(), text->GetText());
        break;
    case kNetDataMessage:
        if (NetDataMessage* data = dynamic_cast<NetDataMessage*>(message))
            game->OnDataMessage(data->GetSender(), data->GetDataType(), static_cast<unsigned int>(data->GetSize()),
                                data->GetData());
        break;
    case kNetSessionEnded: {
        QuillNet* net = dynamic_cast<QuillNet*>(game->GetNetworkEngine());
        const bool client = net && !net->IsServer();
        if (client)
            net->RemoveAllNetObjects();
        game->OnSessionEnded();
        if (client)
            net->ListenForSessions();
        break;
    }
    default:
        break;
    }
    return true;
}

bool QuillNet::NetworkStart(const Core::String& networkId)
{
    Shutdown();
    const NetworkSettings& s = GetNetworkSettings();
    if (!Start(false, &QuillNet::DispatchNetworkMessage, Core::String(), Core::String(), kEventBudgetMs,
               kIdleReturnMs, kSyncRate, static_cast<std::uint16_t>(s.broadcastPort),
               static_cast<std::uint16_t>(s.serverPort)))
        return false;
    SetNetworkID(networkId);
    return true;
}

bool QuillNet::HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                               const Core::String& password, std::uint32_t maxPlayers)
{
    // Hosting follows the start of networking.
    if (!Shutdown())
        return false;
    const NetworkSettings& s = GetNetworkSettings();
    if (!Start(true, &QuillNet::DispatchNetworkMessage, sessionName, password, kEventBudgetMs, kIdleReturnMs,
               kSyncRate, static_cast<std::uint16_t>(s.broadcastPort), static_cast<std::uint16_t>(s.serverPort)))
        return false;
    return Host(playerName, maxPlayers, kBroadcastScope, kBroadcastInterval);
}

bool QuillNet::JoinNetworkGame(const Core::String& playerName, const QuillBroadcast& session,
                               const Core::String& password)
{
    return Join(playerName, session.GetHostAddress(), password);
}

void QuillNet::UpdateOnlineSessions()
{
    m_onlineSessions.clear();
    for (const QuillBroadcast& session : m_sessions)
        if (session.GetNetworkID() == m_networkId)
            m_onlineSessions.push_back(session);
}

bool QuillNet::GetOnlineSession(int index, QuillBroadcast& session) const
{
    if (index < 0 || index >= GetOnlineSessionsCount())
        return false;
    session = m_onlineSessions[static_cast<std::size_t>(index)];
    return true;
}

} // namespace Quillworks
