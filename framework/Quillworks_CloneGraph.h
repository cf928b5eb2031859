#pragma once

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Quillworks {

// The copies one clone makes. A copy also copies the objects its source
// manages (and a particle system its emitter), and those may manage each
// other or themselves: one clone walks a graph. Each object in it is
// copied once. Met again once its copy is complete, it is linked to that
// copy; met again while its copy is still taking its own objects (it
// manages, directly or not, the object that meets it), it is left out, so
// copies never own each other in a ring. The walk keeps its own stack, so
// a long chain of managed objects costs no C stack.
//
// Copies made while a script runs are charged to the scripts' memory
// (Core::ScriptObjectRegistry) by what making each one allocated; once a
// charge is refused, objects not copied yet are left out.
class CloneGraph {
public:
    typedef std::vector<Core::Pointer<Core::Object>> Objects;
    // Called with each object's index in the list and its copy (null when
    // left out), in order.
    typedef std::function<void(std::size_t, Core::Object*)> Take;
    typedef std::function<void()> Done;

    // The least room a copy needs (its scene node and registrations):
    // without it no copy is begun.
    static const std::size_t kCopyBytes = 4 * 1024;
    // Charged for one managed-object entry beside its name.
    static const std::size_t kEntryBytes = 64;

    // A clone of `source` made for a script: it and every copy it makes
    // are charged, each by what it allocated.
    static Core::Object* Clone(const Core::Object& source);

    // Charges `owner` for one managed-object entry under `name`; false,
    // nothing charged, when refused.
    static bool ChargeEntry(const Core::Object* owner, const Core::String& name);
    // Whether a copy may take its source's script and managed objects
    // (entries under `names`): while a script runs, a copy the scripts'
    // memory has no room for takes neither.
    static bool MayCopyManaged(const std::vector<Core::String>& names);

    // Run by the copy constructor of `copy`, made from `source`, for the
    // objects the copy takes copies of. When the copy is the one the
    // current graph asked for, they are copied in that graph's turn;
    // otherwise the copy opens a graph of its own, which copies them and
    // everything they lead to before Copy returns. `done` runs once every
    // object is taken. With no objects the copy is only noted.
    static void Copy(const Core::Object& source, Core::Object& copy, const Objects& objects, const Take& take,
                     const Done& done = Done());

    CloneGraph(const CloneGraph&) = delete;
    CloneGraph& operator=(const CloneGraph&) = delete;

private:
    struct Frame {
        const Core::Object* source;
        Objects objects;
        Take take;
        Done done;
        std::size_t next;
    };

    CloneGraph() = default;
    // Whether `copy` of `source` belongs to this graph (noting it if it is
    // the copy asked for).
    bool Joins(const Core::Object& source, Core::Object& copy);
    void Push(const Core::Object& source, const Objects& objects, const Take& take, const Done& done);
    void Walk();
    Core::Object* CopyOf(Core::Object* object);
    // Runs the object's Clone and charges the copy what it allocated
    // beside the copies charged on their own meanwhile; false when refused.
    static bool CloneCharged(const Core::Object& object, Core::Object*& copy);

    std::unordered_map<const Core::Object*, Core::Object*> m_copies;
    // Frames still taking objects, per source.
    std::unordered_map<const Core::Object*, int> m_open;
    std::vector<Frame> m_frames;
    // The object whose Clone runs for CopyOf.
    const Core::Object* m_asked = nullptr;
    bool m_refused = false;
};

} // namespace Quillworks
