/*
 * Holds one session advertisement a client heard. It keeps the session name, network id, host
 * address, player counts and password flag copied from a decoded advertisement, plus an age that
 * its owner updates. Scripts receive their own copy through PushToScript.
 */
#pragma once
#include "core/Core_String.h"
#include "network/Network_NetworkAddress.h"

#include <cstdint>

struct lua_State;
namespace Lua {
class LuaScript;
}

namespace Quillworks {

struct NetAdvertisementRecord;

// One session advertisement as a client heard it.
class QuillBroadcast {
public:
    QuillBroadcast();
    explicit QuillBroadcast(const NetAdvertisementRecord& record);
    virtual ~QuillBroadcast();

    // The advertisement has no script of its own.
    virtual Lua::LuaScript* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    const Core::String& GetHostName() const { return m_hostName; }
    const Core::String& GetNetworkID() const { return m_networkId; }
    // Returns a copy of the address.
    NetworkAddress GetHostAddress() const { return m_hostAddress; }
    std::uint32_t GetMaxPlayers() const { return m_maxPlayers; }
    std::uint32_t GetPlayers() const { return m_players; }
    bool IsPasswordProtected() const { return m_passwordProtected; }
    // Seconds since it was last heard.
    float GetAge() const { return m_age; }
    void SetAge(float age) { m_age = age; }

private:
    Core::String m_hostName;
    Core::String m_networkId;
    NetworkAddress m_hostAddress;
    std::uint32_t m_maxPlayers;
    std::uint32_t m_players;
    float m_age;
    bool m_passwordProtected;
};

} // namespace Quillworks
