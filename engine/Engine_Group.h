#pragma once
#include "engine/Engine_Node.h"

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
