#pragma once

#include <vector>

#include "collision/Collision_CollisionFrame.h"
#include "core/Core_Base.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

// The frames of one animation. It does not own them: the game's asset
// release deletes frames, then animations, then actors.
class CollisionAnimation : public Core::Base {
public:
    CollisionAnimation() {}
    CollisionAnimation(const CollisionAnimation&) = default;
    CollisionAnimation& operator=(const CollisionAnimation&) = default;
    ~CollisionAnimation();

    // A userdata with the metatable "CollisionAnimation" (script interface).
    void PushToScript(lua_State* state);
    void AddCollisionFrame(CollisionFrame* frame) { frames.push_back(frame); }
    void Write(Core::File& file) const;
    // Appends new frames it creates; those are owned by whoever releases the assets.
    bool Read(Core::File& file);

    std::vector<CollisionFrame*> frames;
};

} // namespace Collision2D
