#include "collision/Collision_Actor.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

// An empty frame takes 64 bytes of rectangles and three 4-byte counts.
static const uint32_t kMinFrameBytes = 76;

CollisionAnimation::~CollisionAnimation()
{
    Core::ScriptObjectRegistry::Forget(this);
}

CollisionActor::~CollisionActor()
{
    Core::ScriptObjectRegistry::Forget(this);
}

void CollisionAnimation::Write(Core::File& file) const
{
    PutI32(file, int32_t(frames.size()));
    for (const CollisionFrame* f : frames)
        f->Write(file);
}

bool CollisionAnimation::Read(Core::File& file)
{
    uint32_t n = 0;
    if (!GetCount(file, n, kMinFrameBytes))
        return false;
    const size_t first = frames.size();
    for (uint32_t i = 0; i < n; ++i)
        frames.push_back(new CollisionFrame());
    for (size_t i = first; i < frames.size(); ++i)
        if (!frames[i]->Read(file))
            return false;
    return true;
}

CollisionFrame* CollisionActor::GetFrame(int64_t animation, int64_t frame) const
{
    if (animation < 0 || frame < 0 || uint64_t(animation) >= animations.size())
        return nullptr;
    const CollisionAnimation* a = animations[size_t(animation)];
    if (!a || uint64_t(frame) >= a->frames.size())
        return nullptr;
    return a->frames[size_t(frame)];
}

void CollisionActor::Write(Core::File& file) const
{
    PutI32(file, int32_t(animations.size()));
    for (const CollisionAnimation* a : animations)
        a->Write(file);
}

bool CollisionActor::Read(Core::File& file)
{
    uint32_t n = 0;
    if (!GetCount(file, n, 4))
        return false;
    const size_t first = animations.size();
    for (uint32_t i = 0; i < n; ++i)
        animations.push_back(new CollisionAnimation());
    for (size_t i = first; i < animations.size(); ++i)
        if (!animations[i]->Read(file))
            return false;
    return true;
}

void CollisionActor::DeleteContents()
{
    for (CollisionAnimation* a : animations) {
        for (CollisionFrame* f : a->frames)
            delete f;
        delete a;
    }
    animations.clear();
}

} // namespace Collision2D
