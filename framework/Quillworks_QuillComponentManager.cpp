/*
 * Registers components, refusing a null one and any whose live block is already registered. Each
 * accepted component gets its list position as its index.
 */
#include "framework/Quillworks_QuillComponentManager.h"

namespace Quillworks {

bool QuillComponentManager::AddComponent(QuillComponent* component)
{
    if (!component)
        return false;
    for (const Core::Pointer<QuillComponent>& known : m_components)
        if (known->GetData() == component->GetData())
            return false;
    component->SetIndex(static_cast<std::uint32_t>(m_components.size()));
    m_components.push_back(Core::Pointer<QuillComponent>(component));
    return true;
}

} // namespace Quillworks
