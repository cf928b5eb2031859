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
//
// An object may also hold memory for scripts (names a script gave it,
// copies made while a script ran): Charge counts it against the scripts'
// memory until the object is deleted, ChargeField what one of its fields
// keeps until the field takes another value. The script engine installs the
// gate that decides whether a charge is counted and whether it still fits.
class ScriptObjectRegistry {
public:
    enum class Charging { Free, Counted, Refused };
    typedef Charging (*ChargeGate)(std::size_t bytes);

    // The object's serial, noting it first when it is not noted yet; 0 (a
    // serial that is never alive) when 67 million objects are noted at once.
    static std::uint64_t Note(const void* object);
    // True while the object noted under this serial has not been deleted.
    static bool IsAlive(const void* object, std::uint64_t serial);
    // Called by the destructor of every object that may have been handed out.
    static void Forget(const void* object);
    // How many objects are noted (for tests).
    static std::size_t GetCount();

    // Null removes the gate: nothing is counted then.
    static void SetChargeGate(ChargeGate gate);
    // Counts `bytes` as held by the object until it is deleted, when the
    // gate counts them; false, nothing counted, when it refuses them.
    static bool Charge(const void* object, std::size_t bytes);
    // Counts `bytes` as what one field of the object keeps (`field`: any
    // address that names it) in place of what was counted for that field
    // before: a value replaced is charged only by the difference, and a
    // smaller one gives bytes back. False, the field's count unchanged, when
    // the gate refuses the growth; a growth the gate does not count leaves
    // the field's count as it was. Given back when the object is deleted.
    static bool ChargeField(const void* object, const void* field, std::size_t bytes);
    // Whether the gate would take `bytes` more now (counts nothing).
    static bool MayCharge(std::size_t bytes);
    // Bytes counted for objects that live. Any thread.
    static std::size_t GetCharged();
};

} // namespace Core

#endif
