/*
 * Keeps a game object's registered components, refusing a null component or one whose GetData
 * pointer equals one already held, and adds each accepted component's byte count to the running
 * total.
 */
#include "framework/Quillworks_QuillObjectComponent.h"

#include "framework/Quillworks_GameObject.h"

namespace Quillworks {

QuillObjectComponent::QuillObjectComponent(GameObject* object) : m_object(object), m_totalSize(0) {}

QuillObjectComponent::~QuillObjectComponent() {}

bool QuillObjectComponent::AddComponent(QuillComponent* component)
{
    if (!component)
        return false;
    for (const Core::Pointer<QuillComponent>& known : m_components)
        if (known->GetData() == component->GetData())
            return false;
    m_components.push_back(Core::Pointer<QuillComponent>(component));
    m_totalSize += component->GetByteCount();
    return true;
}

// The object is held through a Core::Object pointer, so it is cast back to GameObject on the way
// out.
GameObject* QuillObjectComponent::GetObject() const { return static_cast<GameObject*>(m_object.Get()); }

} // namespace Quillworks
