#pragma once
#include "core/Core_String.h"

namespace Quillworks {

class GameObject;

// What a game object asks of the layer holding it. The layer implements it,
// so an object reaches its layer without knowing the layer's class.
class ObjectContainer {
public:
    virtual void RemoveGameObject(GameObject* object) = 0;
    virtual void RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName) = 0;

protected:
    ~ObjectContainer() = default;
};

} // namespace Quillworks
