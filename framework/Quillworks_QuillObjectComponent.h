#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "framework/Quillworks_QuillComponent.h"

#include <cstdint>
#include <vector>

namespace Quillworks {

class GameObject;

// A game object with the components of it that are registered with the
// network layer, and their total size.
class QuillObjectComponent : public Core::Object {
public:
    typedef std::vector<Core::Pointer<QuillComponent>> Components;

    explicit QuillObjectComponent(GameObject* object);
    ~QuillObjectComponent() override;

    // A component whose live bytes are already listed is ignored (false);
    // otherwise it is appended and its size added.
    bool AddComponent(QuillComponent* component);
    GameObject* GetObject() const;
    Components GetComponents() const { return m_components; }
    std::uint32_t GetTotalSize() const { return m_totalSize; }
    std::size_t GetCount() const { return m_components.size(); }

private:
    Core::Pointer<Core::Object> m_object;
    Components m_components;
    std::uint32_t m_totalSize;
};

} // namespace Quillworks
