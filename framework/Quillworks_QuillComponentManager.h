#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "framework/Quillworks_QuillComponent.h"

#include <vector>

namespace Quillworks {

// The components of one game object, each block of bytes once.
class QuillComponentManager : public Core::Object {
public:
    typedef std::vector<Core::Pointer<QuillComponent>> Components;

    // A component whose live bytes are already listed is not added again
    // (false); otherwise it takes the next index and is appended.
    bool AddComponent(QuillComponent* component);
    // A copy: callers may add while walking it.
    Components GetComponents() const { return m_components; }
    std::size_t GetCount() const { return m_components.size(); }

private:
    Components m_components;
};

} // namespace Quillworks
