#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_Pointer.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Force.h"

struct lua_State;

namespace Core {
class File;
}

namespace Physics2D {

class RigidBody;

// The forces of one body. A removed force leaves an empty slot so indices
// stay stable; freed slots are reused last-freed first.
class Forces {
public:
    Forces() : body(nullptr) {}
    Forces(const Forces&) = default;
    Forces& operator=(const Forces&) = default;
    // Forces still held elsewhere forget the body.
    ~Forces();

    void PushToScript(lua_State* state);

    // The body and its frame, handed to every force added or loaded.
    void AttachBody(RigidBody* b, const BodyFrame& f)
    {
        body = b;
        frame = f;
    }
    // AttachBody with the body's own frame (defined beside the script rows).
    void SetBody(RigidBody* b);
    RigidBody* GetBody() const { return body; }

    uint32_t AddForce(const Core::Pointer<Force>& force);
    bool RemoveForce(int32_t index);
    bool RemoveAllForces();
    // Adds every force's evaluation to the sums; expired forces are removed
    // after their last evaluation has counted.
    void UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum);

    const std::vector<Core::Pointer<Force>>& GetSlots() const { return forceSlots; }
    const std::vector<int32_t>& GetFreeSlots() const { return freeSlots; } // top is back()

    void Save(Core::File* file);
    void Load(Core::File* file);

private:
    // A removed force no longer points at this container's body.
    void Detach(Force* force) const;

    std::vector<Core::Pointer<Force>> forceSlots;
    std::vector<int32_t> freeSlots;
    RigidBody* body;
    BodyFrame frame;
};

} // namespace Physics2D
