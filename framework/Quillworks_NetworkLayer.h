#pragma once
#include "core/Core_String.h"

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace Input {
class Keyboard;
class Mouse;
} // namespace Input

namespace Quillworks {

class GameObject;
class QuillPlayer;

// What the framework needs from the network layer. The framework never
// includes network code: the network component installs a factory at
// start-up and the game creates and owns one layer from it. Without a
// factory the game has no network layer and is never a network game.
class NetworkLayer {
public:
    virtual ~NetworkLayer();

    // Hands the layer to a script (nothing by default).
    virtual void PushToScript(lua_State*) {}

    // A session is up with a local player.
    virtual bool IsNetworkGame() const = 0;
    // This side hosts the session.
    virtual bool IsServer() const = 0;
    // False when nothing was running.
    virtual bool Shutdown() = 0;
    virtual void ResetPlayerKeyboards(float dt) = 0;
    virtual void Update(float dt) = 0;
    virtual void ClearBaseNetObjects() = 0;
    // Sends `data` to every player of the session.
    virtual bool SendToAll(unsigned int type, const void* data, std::size_t length, bool reliable) = 0;
    virtual int GetLocalPlayerId() = 0;

    // Replicated objects (host side): false when refused.
    virtual bool AddNetObject(GameObject* object, int layerIndex, QuillPlayer* owner) = 0;
    virtual bool RemoveNetObject(GameObject* object) = 0;
    // The prototype registered under `name`, or null.
    virtual GameObject* FindBaseNetObject(const Core::String& name) = 0;

    // Players: null when none has that id.
    virtual QuillPlayer* QueryPlayer(int id) = 0;
    virtual QuillPlayer* GetLocalPlayer() = 0;
    virtual int GetPlayerId(QuillPlayer* player) = 0;
    virtual Input::Keyboard* GetPlayerKeyboard(QuillPlayer* player) = 0;
    virtual Input::Mouse* GetPlayerMouse(QuillPlayer* player) = 0;

    // ---- the game's networking, as the game's script methods reach it ----
    // Shuts down what runs, then listens for sessions of `networkId`.
    virtual bool NetworkStart(const Core::String& networkId);
    // Only after NetworkStart: restarts as host and opens the session.
    virtual bool HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                                 const Core::String& password, std::uint32_t maxPlayers);
    virtual int GetOnlineSessionsCount() const;
    // Pushes listed session `index` as a script object; false, and nothing
    // pushed, when there is none.
    virtual bool PushOnlineSession(lua_State* state, int index);
    // Joins the session held by the script object at `index` of the stack,
    // one that PushOnlineSession gave; false for any other value.
    virtual bool JoinScriptSession(const Core::String& playerName, lua_State* state, int index,
                                   const Core::String& password);
};

typedef NetworkLayer* (*NetworkLayerFactory)();

// Installed by the network component before the game is built; null removes it.
void SetNetworkLayerFactory(NetworkLayerFactory factory);
NetworkLayerFactory GetNetworkLayerFactory();

} // namespace Quillworks
