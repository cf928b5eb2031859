/*
 * Keeps a group's members as shared pointers sorted by id. Each new group takes the next value of
 * a counter shared by the whole file. AddPlayer refuses nulls and duplicate ids, then re-sorts.
 * Removals keep the existing order, so they need no sort, and every lookup is a linear scan.
 */
#include "netlayer/NetLayer_QuillGroup.h"

#include <algorithm>

namespace Quillworks {

namespace {
// Incremented before use, so the first group after start-up or a reset gets id 1.
std::uint32_t g_groupIdCounter = 0;
} // namespace

QuillGroup::QuillGroup(const Core::String& name, QuillPlayer* owner)
    : m_name(name), m_id(++g_groupIdCounter), m_owner(owner)
{
}

QuillGroup::~QuillGroup() {}

void QuillGroup::ResetIDCounter() { g_groupIdCounter = 0; }

void QuillGroup::PushToScript(lua_State* state) { PushUserdata(state, this, "QuillGroup"); }

void QuillGroup::Sort()
{
    std::stable_sort(m_members.begin(), m_members.end(),
                     [](const Core::Pointer<QuillPlayer>& a, const Core::Pointer<QuillPlayer>& b) {
                         // No member is null, because AddPlayer turns nulls away.
                         return a->GetID() < b->GetID();
                     });
}

bool QuillGroup::AddPlayer(QuillPlayer* player)
{
    if (!player || QueryPlayer(player->GetID()))
        return false;
    m_members.push_back(Core::Pointer<QuillPlayer>(player));
    // Adding ids 5 and then 2 leaves the order 2, 5.
    Sort();
    return true;
}

bool QuillGroup::RemovePlayer(std::uint32_t id)
{
    for (Players::iterator it = m_members.begin(); it != m_members.end(); ++it) {
        if ((*it)->GetID() == id) {
            // Erasing invalidates the iterator, so the loop returns at once.
            m_members.erase(it);
            return true;
        }
    }
    return false;
}

bool QuillGroup::RemovePlayer(const Core::String& name)
{
    for (Players::iterator it = m_members.begin(); it != m_members.end(); ++it) {
        if ((*it)->GetName() == name) {
            m_members.erase(it);
            return true;
        }
    }
    return false;
}

QuillPlayer* QuillGroup::QueryPlayer(std::uint32_t id) const
{
    for (const Core::Pointer<QuillPlayer>& p : m_members)
        if (p->GetID() == id)
            return p.Get();
    return nullptr;
}

QuillPlayer* QuillGroup::QueryPlayer(const Core::String& name) const
{
    for (const Core::Pointer<QuillPlayer>& p : m_members)
        if (p->GetName() == name)
            return p.Get();
    return nullptr;
}

QuillPlayer* QuillGroup::QueryPlayer(const NetworkAddress& address) const
{
    for (const Core::Pointer<QuillPlayer>& p : m_members)
        if (p->GetAddress() == address)
            return p.Get();
    return nullptr;
}

bool QuillGroup::Contains(const QuillPlayer* player) const
{
    // Matches by id, not by pointer, so a different player object with the same id counts as a
    // member.
    return player && QueryPlayer(player->GetID()) != nullptr;
}

} // namespace Quillworks
