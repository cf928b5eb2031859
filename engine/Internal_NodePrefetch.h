#pragma once
#include "core/Core_Pointer.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Node.h"

#include <cstddef>
#include <vector>

namespace Engine {
namespace NodePrefetch {

// Both are always inlined: the compiler takes a call to a function that
// only prefetches for a call without effect and drops it whole.

// Asks the cache for the parts of a node an update or a draw reads first:
// the header with the world matrix, the flags, the hook and the controllers,
// the bounding volume's kept state, the world box's corners (merged into the
// parent) and the first fields of the derived kinds after the volume.
inline __attribute__((always_inline)) void Fields(const Node* node)
{
    const char* base = reinterpret_cast<const char*>(node);
    const BoundingVolume& volume = node->GetBoundingVolume();
    const char* kept = static_cast<const char*>(volume.KeptState());
    const char* world = reinterpret_cast<const char*>(volume.GetWorldBox().corners);
    const std::size_t corners = sizeof(volume.GetWorldBox().corners) - 1;
    const char* derived = reinterpret_cast<const char*>(&volume) + sizeof(BoundingVolume);
    __builtin_prefetch(base);
    __builtin_prefetch(base + 64);
    __builtin_prefetch(base + 128);
    __builtin_prefetch(kept);
    __builtin_prefetch(kept + 79);
    __builtin_prefetch(world);
    __builtin_prefetch(world + corners);
    __builtin_prefetch(derived);
    __builtin_prefetch(derived + 64);
}

// Called by a group's walk before it reaches child i. Three stages, each
// reading only lines asked for two children earlier: a child's fields, then
// its child list's storage, then the fields of the first entries of that
// list. Changes nothing but what the cache holds.
inline __attribute__((always_inline)) void Ahead(const std::vector<Core::Pointer<Node>>& children, std::size_t i)
{
    const std::size_t count = children.size();
    if (i + 6 < count)
        Fields(children[i + 6].Get());
    if (i + 4 < count && children[i + 4]->IsGroupNode())
        __builtin_prefetch(static_cast<const Group*>(children[i + 4].Get())->GetChildren().data());
    if (i + 2 < count && children[i + 2]->IsGroupNode()) {
        const std::vector<Core::Pointer<Node>>& below = static_cast<const Group*>(children[i + 2].Get())->GetChildren();
        for (std::size_t k = 0; k < below.size() && k < 2; ++k)
            Fields(below[k].Get());
    }
}

} // namespace NodePrefetch
} // namespace Engine
