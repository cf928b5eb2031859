/*
 * Lets an animation store its frame list in a file and read it back: Write puts a count and then
 * each frame, and Read appends that many new frames and fills each from the file.
 */
#include "collision/Collision_CollisionAnimation.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

// An empty frame takes 64 bytes of rectangles and three 4-byte counts.
static const uint32_t kMinFrameBytes = 76;

CollisionAnimation::~CollisionAnimation()
{
    // The destructor does not delete the frames; the asset release does.
    Core::ScriptObjectRegistry::Forget(this);
}

void CollisionAnimation::Write(Core::File& file) const
{
    // The count is written as a signed 32-bit value ahead of the frames, in list order.
    PutI32(file, int32_t(frames.size()));
    for (const CollisionFrame* f : frames)
        f->Write(file);
}

bool CollisionAnimation::Read(Core::File& file)
{
    uint32_t n = 0;
    // The least size of one frame is passed with the count, so a count can be checked against the
    // bytes a frame needs.
    if (!GetCount(file, n, kMinFrameBytes))
        return false;
    // Only the frames appended here are read; earlier frames stay. If one fails, the frames
    // created so far stay in the list.
    const size_t first = frames.size();
    for (uint32_t i = 0; i < n; ++i)
        frames.push_back(new CollisionFrame());
    for (size_t i = first; i < frames.size(); ++i)
        if (!frames[i]->Read(file))
            return false;
    return true;
}

} // namespace Collision2D
