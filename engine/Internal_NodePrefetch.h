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
// the header with the world matrix, the flags, the hook, the bounding
// volume's kept state and the first fields of the derived kinds after the
// node (a group's child list and a transformation group's local matrix).
inline __attribute__((always_inline)) void Fields(const Node* node)
{
    const std::size_t hot = sizeof(Node) + sizeof(std::vector<Core::Pointer<Node>>) + sizeof(Math::Matrix4);
    const char* base = reinterpret_cast<const char*>(node);
    for (std::size_t at = 0; at < hot; at += 64)
        __builtin_prefetch(base + at);
    __builtin_prefetch(base + hot - 1);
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

// As Ahead, for nodes that move: the box corners of a child and of the
// first entries of its child list, whose fields Ahead asked for two and
// one children earlier. A moved node's box is transformed from its corners,
// which lie in a block of their own; a still node's are not read.
inline __attribute__((always_inline)) void CornersAhead(const std::vector<Core::Pointer<Node>>& children,
                                                         std::size_t i)
{
    const std::size_t count = children.size();
    if (i + 4 < count)
        children[i + 4]->GetBoundingVolume().PrefetchCornersIfMoving();
    if (i + 1 < count && children[i + 1]->IsGroupNode()) {
        const std::vector<Core::Pointer<Node>>& below = static_cast<const Group*>(children[i + 1].Get())->GetChildren();
        for (std::size_t k = 0; k < below.size() && k < 2; ++k)
            below[k]->GetBoundingVolume().PrefetchCornersIfMoving();
    }
}

} // namespace NodePrefetch
} // namespace Engine
