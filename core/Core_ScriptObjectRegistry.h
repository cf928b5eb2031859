#ifndef QUILL_CORE_SCRIPTOBJECTREGISTRY_H
#define QUILL_CORE_SCRIPTOBJECTREGISTRY_H

#include <cstddef>
#include <cstdint>

namespace Core {

class Object;

// Objects that were handed to a script, each with the serial of its handle.
// A script keeps only the address and the serial; deleting the object
// forgets it, so every handle to it reads as gone instead of dangling, also
// when a new object later takes the same address. Thread-safe: objects may
// be deleted on any thread.
class ScriptObjectRegistry {
public:
    // The object's serial, noting it first when it is not noted yet.
    static std::uint64_t Note(const Object* object);
    // True while the object noted under this serial has not been deleted.
    static bool IsAlive(const Object* object, std::uint64_t serial);
    // Called by every object's destructor.
    static void Forget(const Object* object);
    // How many objects are noted (for tests).
    static std::size_t GetCount();
};

} // namespace Core

#endif
