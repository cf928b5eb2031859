/*
 * Reads and writes one game object inside a network payload as a presence flag, the class name,
 * then the object's own creation record. In both directions the object is pointed at this file
 * only while its load or save runs.
 */
#include "netlayer/NetLayer_NetworkFile.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_GameObject.h"

namespace Quillworks {

Core::Object* NetworkFile::ReadObject()
{
    bool present = false;
    *this >> present;
    // A 0 flag means a null object, not an error, so the file stays good.
    if (Failed() || !present)
        return nullptr;
    Core::String className;
    *this >> className;
    if (Failed())
        return nullptr;
    Core::Object* created = Core::CreateObject(className.c_str());
    GameObject* object = dynamic_cast<GameObject*>(created);
    // An unknown class name leaves created null, which delete ignores.
    if (!object) {
        // Unknown, or a class that has no creation record to read.
        delete created;
        MarkFailed();
        return nullptr;
    }
    object->SetNetworkStream(this);
    object->NetworkLoad(this);
    // Cleared after the load so the object keeps no pointer to this file.
    object->SetNetworkStream(nullptr);
    if (Failed()) {
        // A load that ran out of bytes discards the half-built object.
        delete object;
        return nullptr;
    }
    // With no count, as the registry made it.
    return object;
}

void NetworkFile::WriteNetworkObject(GameObject* object)
{
    if (!object) {
        *this << false;
        return;
    }
    *this << true << Core::String(object->GetClassName());
    object->SetNetworkStream(this);
    object->NetworkSave(this);
    object->SetNetworkStream(nullptr);
}

} // namespace Quillworks
