#pragma once
#include "core/Core_Object.h"

namespace Engine {

class Node;

// Something that drives a node each update. The engine defines none of its
// own; nodes only keep, copy and update them.
class Controller : public Core::Object {
public:
    Controller() : m_owner(nullptr) {}
    Controller(const Controller& other) : Core::Object(other), m_owner(nullptr) {}

    virtual void OnAttach(Node* owner) { (void)owner; }
    virtual void OnDetach() {}
    virtual void Update(float dt) { (void)dt; }

    void SetOwner(Node* owner) { m_owner = owner; }
    Node* GetOwner() const { return m_owner; }

private:
    Node* m_owner;
};

} // namespace Engine
