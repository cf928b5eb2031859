#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "network/Network_NetworkAddress.h"
#include "network/Network_SendShare.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Input {
class Keyboard;
class Mouse;
} // namespace Input

namespace Quillworks {

// One participant of a session. On the host every player has a network
// keyboard and mouse fed from that player's key and mouse messages.
class QuillPlayer : public Core::Object {
public:
    // An empty player to read a record into.
    QuillPlayer();
    QuillPlayer(const Core::String& name, bool local, bool host, const NetworkAddress& address);
    ~QuillPlayer() override;

    Lua::LuaScript* GetScript() override { return nullptr; }
    void PushToScript(lua_State* state) override;

    // Takes the next value of the process-wide player id counter.
    void AssignNewID();
    void SetID(std::uint32_t id) { m_id = id; }
    std::uint32_t GetID() const { return m_id; }
    const Core::String& GetName() const { return m_name; }
    bool IsLocal() const { return m_local; }
    bool IsHost() const { return m_host; }
    const NetworkAddress& GetAddress() const { return m_address; }
    void SetAddress(const NetworkAddress& address) { m_address = address; }
    double GetPingTime() const { return m_pingTime; }
    void SetPingTime(double ms) { m_pingTime = ms; }
    // When the host last heard from the player (joined, or a ping answered),
    // on the layer's clock.
    double GetLastHeardMs() const { return m_lastHeardMs; }
    void SetLastHeardMs(double ms) { m_lastHeardMs = ms; }
    bool IsWorldReceived() const { return m_worldReceived; }
    void SetWorldReceived(bool received) { m_worldReceived = received; }
    // On the host: what of the player's messages relayed to others may wait
    // in their send queues.
    const std::shared_ptr<SendShare>& GetRelayShare() const { return m_relayShare; }
    void SetRelayShare(const std::shared_ptr<SendShare>& share) { m_relayShare = share; }

    // Name length + 22.
    std::size_t GetRecordSize() const;
    // Replaces `out` with the player record.
    void WriteRecord(std::vector<std::uint8_t>& out) const;
    // Reads id, host flag, address and name from a record of `length`
    // bytes; the local flag stays. False, and nothing changed, for a record
    // that does not fit.
    bool ReadRecord(const void* data, std::size_t length);

    // The local host player reads the game's own devices; everyone else the
    // network ones, which may be null.
    Input::Keyboard* GetKeyboard() const;
    Input::Mouse* GetMouse() const;
    Input::Keyboard* GetNetworkKeyboard() const { return m_networkKeyboard.Get(); }
    Input::Mouse* GetNetworkMouse() const { return m_networkMouse.Get(); }
    void CreateNetworkDevices();

    // The next player id starts again at 1 (tests).
    static void ResetIDCounter();

private:
    Core::Pointer<Input::Keyboard> m_networkKeyboard;
    Core::Pointer<Input::Mouse> m_networkMouse;
    Core::String m_name;
    std::uint32_t m_id;
    bool m_local;
    bool m_host;
    NetworkAddress m_address;
    bool m_worldReceived;
    double m_pingTime;
    double m_lastHeardMs = 0.0;
    std::shared_ptr<SendShare> m_relayShare;
};

} // namespace Quillworks
