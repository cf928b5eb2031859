/*
 * Gives an actor its paths between collision data and the file and script sides: an actor holds a
 * list of animation pointers, Read appends and fills new ones from a file in the order Write
 * stores them, GetFrame picks one frame with range checks, and DeleteContents is where the frames
 * and animations are freed.
 */
#include "collision/Collision_CollisionActor.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

CollisionActor::~CollisionActor()
{
    // The destructor frees no animation or frame; those go only through DeleteContents.
    Core::ScriptObjectRegistry::Forget(this);
}

CollisionFrame* CollisionActor::GetFrame(int64_t animation, int64_t frame) const
{
    // The sign checks come before the casts, so a negative index cannot become a huge unsigned one
    // that passes the size test.
    if (animation < 0 || frame < 0 || uint64_t(animation) >= animations.size())
        return nullptr;
    const CollisionAnimation* a = animations[size_t(animation)];
    // A null entry in the list is treated like a missing animation.
    if (!a || uint64_t(frame) >= a->frames.size())
        return nullptr;
    return a->frames[size_t(frame)];
}

void CollisionActor::Write(Core::File& file) const
{
    // The count goes first as a 32-bit value, then each animation in list order, which is the
    // layout Read expects.
    PutI32(file, int32_t(animations.size()));
    for (const CollisionAnimation* a : animations)
        a->Write(file);
}

bool CollisionActor::Read(Core::File& file)
{
    uint32_t n = 0;
    // Each animation takes at least 4 bytes (its own count), which is passed as the least size of
    // one item.
    if (!GetCount(file, n, 4))
        return false;
    // Reading starts at the old end, so animations already in the list are kept and only the new
    // ones are filled. On a failure the ones created so far stay in the list and go with
    // DeleteContents.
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
    // Frames are deleted before their animation, since the animation does not delete them.
    for (CollisionAnimation* a : animations) {
        for (CollisionFrame* f : a->frames)
            delete f;
        delete a;
    }
    // Clearing leaves no dangling pointers in the list after the deletes.
    animations.clear();
}

} // namespace Collision2D
