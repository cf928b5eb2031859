#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_CollisionAnimation.h"
#include "core/Core_Base.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

// The collision data of one sprite kind: its animations in the order added.
class CollisionActor : public Core::Base {
public:
    CollisionActor() {}
    CollisionActor(const CollisionActor&) = default;
    CollisionActor& operator=(const CollisionActor&) = default;
    ~CollisionActor();

    // A userdata with the metatable "CollisionActor" (script interface).
    void PushToScript(lua_State* state);
    void AddCollisionAnimation(CollisionAnimation* animation) { animations.push_back(animation); }

    // Frame `frame` of animation `animation`, or null when either index lies
    // outside the lists: a sprite with more frames than its collision data
    // then simply has no collision frame.
    CollisionFrame* GetFrame(int64_t animation, int64_t frame) const;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    // Deletes every frame of every animation and the animations, then empties
    // the list (the asset release of one actor).
    void DeleteContents();

    std::vector<CollisionAnimation*> animations;
};

} // namespace Collision2D
