#pragma once
#include "core/Core_Object.h"

namespace Quillworks {

// The network identity of a replicated object: the owning player's id and
// the object's id within the session.
class NetObjectID : public Core::Object {
public:
    NetObjectID(int owner, int id) : m_owner(owner), m_id(id) {}

    int GetOwner() const { return m_owner; }
    int GetID() const { return m_id; }

private:
    int m_owner;
    int m_id;
};

} // namespace Quillworks
