#pragma once
#include "engine/Engine_Node.h"

#include <cstddef>
#include <vector>

namespace Engine {

// A node with children, updated and drawn in list order.
class Group : public Node {
public:
    Group();
    // Children are cloned in order and adopted by the copy.
    Group(const Group& other);
    ~Group() override;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    int GetNodeType() const override;
    bool IsLeaf() const override;
    void AttachToSceneGraph(Node* sceneGraph) override;
    Core::Pointer<Node> FindByName(const Core::String& name) override;
    void Notify() override;
    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderChildren() override;
    void PropagateVisible(bool visible) override;
    void PropagateShowBoundingBox(bool show) override;

    // Null, the group itself and a group above it are ignored. The child's
    // parent becomes this group.
    void AddChild(const Core::Pointer<Node>& child);
    // Erases the first entry equal to child. A child no longer listed here
    // forgets this group as its parent.
    void RemoveChild(const Core::Pointer<Node>& child);
    // OnDetach on every child, then the list is emptied.
    void RemoveAllChildren();

    std::size_t GetChildCount() const { return m_children.size(); }
    const Core::Pointer<Node>& GetChild(std::size_t i) const { return m_children.at(i); }
    const std::vector<Core::Pointer<Node>>& GetChildren() const { return m_children; }

    // All three are always inlined: the compiler takes a call to a function
    // that only prefetches for a call without effect and drops it whole.

    // Asks the cache for the parts of a node an update or a draw reads first:
    // the header with the world matrix, the flags, the hook, the bounding
    // volume's kept state and the first fields of the derived kinds after the
    // node (a group's child list and a transformation group's local matrix).
    static inline __attribute__((always_inline)) void PrefetchFields(const Node* node)
    {
        const std::size_t hot = sizeof(Node) + sizeof(std::vector<Core::Pointer<Node>>) + sizeof(Math::Matrix4);
        const char* base = reinterpret_cast<const char*>(node);
        for (std::size_t at = 0; at < hot; at += 64)
            __builtin_prefetch(base + at);
        __builtin_prefetch(base + hot - 1);
    }

    // Called by a group's walk (and the sprite batch's walk of the root)
    // before it reaches child i. Three stages, each reading only lines asked
    // for two children earlier: a child's fields, then its child list's
    // storage, then the fields of the first entries of that list. Changes
    // nothing but what the cache holds.
    static inline __attribute__((always_inline)) void PrefetchAhead(const std::vector<Core::Pointer<Node>>& children,
                                                                    std::size_t i)
    {
        const std::size_t count = children.size();
        if (i + 6 < count)
            PrefetchFields(children[i + 6].Get());
        if (i + 4 < count && children[i + 4]->IsGroupNode())
            __builtin_prefetch(static_cast<const Group*>(children[i + 4].Get())->GetChildren().data());
        if (i + 2 < count && children[i + 2]->IsGroupNode()) {
            const std::vector<Core::Pointer<Node>>& below =
                static_cast<const Group*>(children[i + 2].Get())->GetChildren();
            for (std::size_t k = 0; k < below.size() && k < 2; ++k)
                PrefetchFields(below[k].Get());
        }
    }

    // As PrefetchAhead, for nodes that move: the box corners of a child and
    // of the first entries of its child list, whose fields PrefetchAhead
    // asked for two and one children earlier. A moved node's box is
    // transformed from its corners, which lie in a block of their own; a
    // still node's are not read.
    static inline __attribute__((always_inline)) void
    PrefetchCornersAhead(const std::vector<Core::Pointer<Node>>& children, std::size_t i)
    {
        const std::size_t count = children.size();
        if (i + 4 < count)
            children[i + 4]->GetBoundingVolume().PrefetchCornersIfMoving();
        if (i + 1 < count && children[i + 1]->IsGroupNode()) {
            const std::vector<Core::Pointer<Node>>& below =
                static_cast<const Group*>(children[i + 1].Get())->GetChildren();
            for (std::size_t k = 0; k < below.size() && k < 2; ++k)
                below[k]->GetBoundingVolume().PrefetchCornersIfMoving();
        }
    }

protected:
    // False for this group and any group on its parent chain.
    bool CanHold(const Node* child) const;

    // Steps 4 to 6 of the group update, after the world matrix is set.
    void UpdateBoxAndChildren(float dt);
    // Children that still name this group as parent are told it is gone.
    void ForgetChildren();

    std::vector<Core::Pointer<Node>> m_children;
};

} // namespace Engine
