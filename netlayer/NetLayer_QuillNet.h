#pragma once
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_NetworkLayer.h"
#include "framework/Quillworks_QuillObjectComponent.h"
#include "network/Network_NetworkAddress.h"
#include "network/Network_NetworkEvent.h"
#include "network/Network_Quill_Network_Manager.h"
#include "network/Network_NetworkSettings.h"
#include "netlayer/NetLayer_NetLimits.h"
#include "netlayer/NetLayer_NetworkProtocol.h"
#include "netlayer/NetLayer_QuillBroadcast.h"
#include "netlayer/NetLayer_QuillGroup.h"
#include "netlayer/NetLayer_QuillPlayer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct lua_State;
namespace Lua {
class LuaScript;
}

namespace Network {
class Quill_Session;
}

namespace Quillworks {

class NetMessage;
class NetworkFile;

// The framework's network layer: a host advertises a session, clients join
// it, the host replicates game objects to the clients and the clients send
// their keyboard and mouse to the host. One per game; at most one is
// started (current) in a process. Everything runs on the main thread: the
// session's events are delivered inside Update, Join and Shutdown.
//
// Peers are trusted only as far as the connection shows: a player is known
// by the address its connection came from, datagrams count only from a
// player's address, ids inside messages must be the sender's own, and only
// an object's owner may destroy it.
class QuillNet : public NetworkLayer {
public:
    typedef std::function<bool(NetMessage*)> Callback;

    QuillNet();
    ~QuillNet() override;
    QuillNet(const QuillNet&) = delete;
    QuillNet& operator=(const QuillNet&) = delete;

    virtual Lua::LuaScript* GetScript() { return nullptr; }
    // A userdata holding this layer with the metatable "QuillNet".
    void PushToScript(lua_State* state) override;

    // Addresses, ports and time-outs of the sessions this layer starts.
    NetworkSettings& GetNetworkSettings() { return m_manager.GetSettings(); }
    // What the host allows its peers.
    NetLimits& GetLimits() { return m_limits; }
    // The time source of pings and refusals, in ms (tests set their own).
    void SetClock(std::function<double()> clock);

    // ---- life cycle ----
    bool Start(bool isHost, Callback callback, const Core::String& sessionName, const Core::String& password,
               int eventTimeBudgetMs, int idleReturnTimeMs, int syncRate, std::uint16_t broadcastPort,
               std::uint16_t serverPort);
    bool Host(const Core::String& playerName, std::uint32_t maxPlayers, int broadcastScope,
              float broadcastInterval);
    bool Join(const Core::String& playerName, const NetworkAddress& hostAddress, const Core::String& password);
    bool Shutdown() override;
    bool ListenForSessions();
    void Update(float dt) override;

    // ---- sending ----
    // Null group: all players.
    bool SendToGroup(int type, const void* data, std::size_t length, QuillGroup* group, bool reliable);
    bool SendToPlayer(int type, const void* data, std::size_t length, QuillPlayer* player, bool reliable);
    bool SendToAll(unsigned int type, const void* data, std::size_t length, bool reliable) override;
    // Host: a member's message relayed reliably to a group (null: all
    // players) on the member's share; false when it was refused, whole.
    bool RelayToGroup(int type, const void* data, std::size_t length, QuillGroup* group, QuillPlayer* sender);

    // ---- players and groups ----
    void AddPlayer(QuillPlayer* player);
    void RemovePlayer(QuillPlayer* player);
    void SendPlayerList(QuillPlayer* newPlayer);
    bool IsServer() const override { return m_isHost; }
    bool IsNetworkGame() const override;
    QuillPlayer* GetLocalPlayer() override { return m_localPlayer.Get(); }
    int GetLocalPlayerId() override;
    const std::vector<QuillBroadcast>& GetSessions() const { return m_sessions; }
    QuillGroup::Players GetSessionPlayers() const { return m_allPlayers->GetPlayers(); }
    std::uint32_t GetSessionPlayersNumber() const { return static_cast<std::uint32_t>(m_allPlayers->GetSize()); }
    // Joins waiting for their machine's wait after a wrong password to end.
    std::size_t GetHeldJoinsNumber() const { return m_heldJoins.size(); }
    float GetBroadcastTimeOut() const { return m_sessionTimeOut; }
    void SetBroadcastTimeOut(float seconds) { m_sessionTimeOut = seconds; }
    QuillPlayer* QueryPlayer(std::uint32_t id) { return m_allPlayers->QueryPlayer(id); }
    QuillPlayer* QueryPlayer(const Core::String& name) { return m_allPlayers->QueryPlayer(name); }
    QuillPlayer* QueryPlayer(int id) override { return m_allPlayers->QueryPlayer(static_cast<std::uint32_t>(id)); }
    // Null owner: the local player.
    QuillGroup* QueryGroup(std::uint32_t id, QuillPlayer* owner = nullptr);
    QuillGroup* QueryGroup(const Core::String& name, QuillPlayer* owner = nullptr);
    QuillGroup* GetAllPlayers() const { return m_allPlayers.Get(); }
    bool CreateGroup(QuillGroup* group);
    bool DestroyGroup(QuillGroup* group);
    int GetPlayerId(QuillPlayer* player) override;
    Input::Keyboard* GetPlayerKeyboard(QuillPlayer* player) override;
    Input::Mouse* GetPlayerMouse(QuillPlayer* player) override;

    const Core::String& GetNetworkID() const { return m_networkId; }
    void SetNetworkID(const Core::String& id) { m_networkId = id; }

    // ---- replicated objects ----
    bool AddBaseNetObject(GameObject* object, const Core::String& name);
    GameObject* FindBaseNetObject(const Core::String& name) override;
    void ClearBaseNetObjects() override { m_prototypes.clear(); }
    bool AddNetObject(GameObject* object, int layerIndex, QuillPlayer* owner) override;
    bool RemoveNetObject(GameObject* object) override;
    GameObject* FindNetObject(std::uint32_t owner, std::uint32_t id) const;
    bool TrackNetObject(GameObject* object);
    bool ForgetNetObject(GameObject* object);
    void RemoveAllNetObjects();
    void RemoveNetObjectsControlledBy(QuillPlayer* player);
    bool SendWorldSnapshot(QuillPlayer* player);
    const std::vector<Core::Pointer<GameObject>>& GetNetObjects() const { return m_netObjects; }

    // ---- components of objects (no message carries them) ----
    // Host only (false elsewhere): an entry for an object already known
    // gives its components to that entry; otherwise the entry is kept.
    bool RegisterObjectComponents(QuillObjectComponent* entry);
    const std::vector<Core::Pointer<QuillObjectComponent>>& GetObjectComponents() const
    {
        return m_objectComponents;
    }

    // ---- text, data and remote input ----
    bool SendTextMessage(bool reliable, const Core::String& text, bool alsoHere);
    bool SendTextMessage(bool reliable, const Core::String& text, QuillGroup* group, bool alsoHere);
    bool SendTextMessageToPlayer(bool reliable, const Core::String& text, QuillPlayer* player, bool alsoHere);
    bool SendDataMessage(bool reliable, int dataType, std::uint32_t size, const void* data, bool alsoHere);
    bool SendDataMessage(bool reliable, int dataType, std::uint32_t size, const void* data, QuillGroup* group,
                         bool alsoHere);
    bool SendDataMessageToPlayer(bool reliable, int dataType, std::uint32_t size, const void* data,
                                 QuillPlayer* player, bool alsoHere);
    void ResetPlayerKeyboards(float dt) override;

    // ---- the game's networking (its script-facing operations) ----
    // The game's callback: session events become the game's network hooks.
    static bool DispatchNetworkMessage(NetMessage* message);
    // Shuts down what runs, then starts as a client listening for sessions
    // of `networkId` (ports from the network settings).
    bool NetworkStart(const Core::String& networkId) override;
    // Only after NetworkStart: restarts as host and opens the session.
    bool HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                         const Core::String& password, std::uint32_t maxPlayers) override;
    bool JoinNetworkGame(const Core::String& playerName, const QuillBroadcast& session,
                         const Core::String& password);
    bool NetworkShutdown() { return Shutdown(); }
    // Advertisements heard with this layer's network id, refreshed after
    // every update.
    void UpdateOnlineSessions();
    int GetOnlineSessionsCount() const override { return static_cast<int>(m_onlineSessions.size()); }
    bool GetOnlineSession(int index, QuillBroadcast& session) const;
    // A script gets its own copy of a listed session and joins through it.
    bool PushOnlineSession(lua_State* state, int index) override;
    bool JoinScriptSession(const Core::String& playerName, lua_State* state, int index,
                           const Core::String& password) override;

    // ---- events of the session ----
    bool HostEventHandler(NetworkEvent* event);
    bool ClientEventHandler(NetworkEvent* event);

    // Faults caused by peers' data this session (a replicated object naming
    // a script this side lacks, ...), oldest first; the latest 256 are kept.
    const std::vector<std::string>& GetSessionLog() const { return m_sessionLog; }

    // The engine session while one runs, or null.
    const Network::Quill_Session* GetEngineSession() const { return m_session; }

    // The started layer, or null.
    static QuillNet* GetCurrent();
    // Whether the layer exists (scripts hold layers uncounted).
    static bool IsLive(const QuillNet* layer);
    // Replicated object ids start again at 1 (tests).
    static void ResetObjectIDCounter();

private:
    struct PingRecord {
        std::uint32_t playerId;
        double timeMs;
    };
    // A machine that gave a wrong password, and until when it waits.
    struct RefusalRecord {
        std::uint32_t ip;
        double untilMs;
    };
    // A join that came while its machine waits, answered when the wait ends.
    struct HeldJoin {
        NetworkAddress address;
        NetDecodedMessage request;
    };

    bool IsCurrent() const;
    void UpdateSession(float dt);
    void CloseOwnStream(int socketId);
    // The closing event of the host's or the client's own stream.
    void OwnStreamClosed(int socketId);
    Network::Quill_Session* Session() const { return m_session; }
    bool SendOn(int socketId, int type, const void* data, std::size_t length, const NetworkAddress& to);
    bool Notify(NetMessage* message);
    // A text or data message from `sender`, handed to the game.
    void NotifyTextOrData(const NetDecodedMessage& m, QuillPlayer* sender);
    void EndJoinedSession();
    void BuildAdvertisement(std::vector<std::uint8_t>& out);
    void SendPings();
    // Drops remote players that have not answered a ping in time.
    void DropSilentPlayers();
    // Forgets the groups a leaving player made and its place in the others.
    void ForgetGroupsOf(std::uint32_t playerId);
    int CountGroupsOwnedBy(const QuillPlayer* owner) const;
    // Whether joins from this machine must wait; notes a wrong password.
    bool IsRefusalPending(const NetworkAddress& address) const;
    void NoteWrongPassword(const NetworkAddress& address);
    // Answers the held joins whose machine's wait has ended.
    void AnswerHeldJoins();
    void SyncTick(float dt);
    void SendLocalInput();
    void SendLevelName();
    void SendObjectSyncs();
    // Drops replicated objects that are gone with their layer.
    void PruneNetObjects();
    bool SendText(bool reliable, std::uint32_t groupField, const Core::String& text, QuillGroup* group,
                  QuillPlayer* player, bool alsoHere);
    bool SendData(bool reliable, std::uint32_t groupField, int dataType, std::uint32_t size, const void* data,
                  QuillGroup* group, QuillPlayer* player, bool alsoHere);

    // Host side.
    void HostMessage(NetworkEvent* event, const NetDecodedMessage& m);
    // A join (always on a connection of the server socket); one inside its
    // machine's wait is held when `mayHold`.
    void HostJoinRequest(const NetworkAddress& address, const NetDecodedMessage& m, bool mayHold = true);
    void HostDestroyObject(QuillPlayer* sender, const NetDecodedMessage& m, const NetworkEvent* event);
    // Client side.
    void ClientMessage(NetworkEvent* event, const NetDecodedMessage& m);
    void ClientAdvertisement(const NetworkEvent* event, const NetDecodedMessage& m);
    void ClientCreateObject(const NetDecodedMessage& m);
    void ClientSync(const NetDecodedMessage& m);
    void ClientSnapshot(const NetDecodedMessage& m);
    void ClientDestroyObject(const NetDecodedMessage& m);
    // Takes a replicated object out of its layer and out of the list; false
    // when there is none with these ids.
    bool DropNetObject(std::uint32_t owner, std::uint32_t id);
    // Clones the prototype, reads the creation record into the clone and
    // queues it in the current level's layer of that index. False when the
    // record could not be read; a record for a missing layer is read and
    // dropped.
    bool MakeReplica(GameObject* prototype, NetworkFile& file, std::uint32_t layerIndex);
    // The sink of the scope held while a peer's object records are read.
    static void LogPeerFault(void* layer, const char* text);

    Network::Quill_Network_Manager m_manager;
    Network::Quill_Session* m_session;
    Callback m_callback;
    int m_idleReturnTimeMs;
    int m_eventTimeBudgetMs;
    bool m_isHost;
    bool m_hosting;
    bool m_joined;
    bool m_joining;
    bool m_stopping;
    // Stream sockets this side closed whose closing events are still to come.
    int m_closingHostStreams;
    int m_closingClientStreams;
    std::uint16_t m_broadcastPort;
    std::uint16_t m_serverPort;
    int m_broadcastScope;
    float m_broadcastInterval;
    std::uint32_t m_maxPlayers;
    int m_syncRate;
    std::vector<std::string> m_sessionLog;
    float m_syncPeriod;
    float m_syncAccumulator;
    std::vector<std::uint8_t> m_sendBuffer;
    std::vector<QuillBroadcast> m_sessions;
    float m_sessionTimeOut;
    Core::Pointer<QuillGroup> m_allPlayers;
    std::vector<Core::Pointer<QuillGroup>> m_groups;
    Core::Pointer<QuillPlayer> m_localPlayer;
    NetworkAddress m_hostAddress;
    std::vector<Core::Pointer<GameObject>> m_netObjects;
    std::vector<Core::Pointer<GameObject>> m_prototypes;
    std::vector<Core::Pointer<QuillObjectComponent>> m_objectComponents;
    Core::String m_networkId;
    std::vector<PingRecord> m_pingRecords;
    std::vector<RefusalRecord> m_refusals;
    std::vector<HeldJoin> m_heldJoins;
    NetLimits m_limits;
    std::function<double()> m_clock;
    std::vector<QuillBroadcast> m_onlineSessions;
};

} // namespace Quillworks
