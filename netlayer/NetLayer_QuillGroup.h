#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "network/Network_NetworkAddress.h"
#include "netlayer/NetLayer_QuillPlayer.h"

#include <cstdint>
#include <vector>

namespace Quillworks {

// A named set of players, optionally owned by one of them. Members stay
// sorted by ascending id and no two share an id.
class QuillGroup : public Core::Object {
public:
    typedef std::vector<Core::Pointer<QuillPlayer>> Players;

    // Takes the next value of the process-wide group id counter.
    QuillGroup(const Core::String& name, QuillPlayer* owner);
    ~QuillGroup() override;

    Lua::LuaScript* GetScript() override { return nullptr; }
    void PushToScript(lua_State* state) override;
    int GetSize() const override { return static_cast<int>(m_members.size()); }

    const Core::String& GetName() const { return m_name; }
    std::uint32_t GetID() const { return m_id; }
    void SetID(std::uint32_t id) { m_id = id; }
    QuillPlayer* GetOwner() const { return m_owner.Get(); }
    void SetOwner(QuillPlayer* owner) { m_owner = owner; }

    // False for null or when a member has the same id.
    bool AddPlayer(QuillPlayer* player);
    // The first member that matches; false when none does.
    bool RemovePlayer(std::uint32_t id);
    bool RemovePlayer(const Core::String& name);
    QuillPlayer* QueryPlayer(std::uint32_t id) const;
    QuillPlayer* QueryPlayer(const Core::String& name) const;
    // Equal port and IPv4 address.
    QuillPlayer* QueryPlayer(const NetworkAddress& address) const;
    bool Contains(const QuillPlayer* player) const;
    void Clear() { m_members.clear(); }
    // A copy: callers may change the group while walking it.
    Players GetPlayers() const { return m_members; }

    // The next group id starts again at 1 (tests).
    static void ResetIDCounter();

private:
    void Sort();

    Core::String m_name;
    std::uint32_t m_id;
    Core::Pointer<QuillPlayer> m_owner;
    Players m_members;
};

} // namespace Quillworks
