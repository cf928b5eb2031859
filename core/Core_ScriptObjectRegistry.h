#ifndef QUILL_CORE_SCRIPTOBJECTREGISTRY_H
#define QUILL_CORE_SCRIPTOBJECTREGISTRY_H

#include <cstddef>
#include <cstdint>

namespace Core {

class Object;

// Objects that were handed to a script, each with the serial of its handle.
// A script keeps only the address and the serial; deleting the object
// forgets it, so every handle to it reads as gone instead of dangling, also
// when a new object later takes the same address. Core::Object forgets
// itself; any other class whose objects go to scripts calls Forget(this) in
// its destructor. Thread-safe: objects may be deleted on any thread.
// IsAlive takes no lock (every script method call asks it); Note and
// Forget share one mutex.
class ScriptObjectRegistry {
public:
    // The object's serial, noting it first when it is not noted yet; 0 (a
    // serial that is never alive) when 67 million objects are noted at once.
    static std::uint64_t Note(const void* object);
    // True while the object noted under this serial has not been deleted.
    static bool IsAlive(const void* object, std::uint64_t serial);
    // Called by the destructor of every object that may have been handed out.
    static void Forget(const void* object);
    // How many objects are noted (for tests).
    static std::size_t GetCount();
};

} // namespace Core

#endif
