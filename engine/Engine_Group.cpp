/*
 * Holds child nodes as counted pointers in list order, sets each taken child's parent to this
 * group, and carries updates, drawing, flags and name searches down the list. Adding and loading
 * refuse nodes that would form a cycle. Removals clear a child's parent once this group no longer
 * lists it. Taking or dropping a child bumps the tree version through SetParent or TreeChanged.
 */
#include "engine/Engine_Group.h"

#include "core/Core_Assert.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

#include <algorithm>

namespace Engine {

QUILL_REGISTER_CLASS(Engine::Group, "Engine::Group")

Group::Group()
{
    // Marks this node as a group, so look-ahead walks test IsGroupNode instead of making a virtual
    // call.
    m_group = 1;
}

Group::Group(const Group& other) : Node(other)
{
    m_group = 1;
    m_children.reserve(other.m_children.size());
    for (const Core::Pointer<Node>& child : other.m_children) {
        // Clone gives a Core::Object, cast on the assumption that a node clones to a node; each
        // clone names this copy as parent.
        Node* copy = static_cast<Node*>(child->Clone());
        copy->SetParent(this);
        m_children.push_back(Core::Pointer<Node>(copy));
    }
}

Group::~Group()
{
    ForgetChildren();
}

void Group::ForgetChildren()
{
    // A child since adopted by another group keeps that group as parent.
    for (const Core::Pointer<Node>& child : m_children) {
        if (child && child->GetParent() == this)
            child->SetParent(nullptr);
    }
}

Core::Object* Group::Clone() const
{
    return new Group(*this);
}

int Group::GetSize() const
{
    return sizeof(Group);
}

void Group::Save(Core::File* file)
{
    Node::Save(file);
    *file << m_children;
}

void Group::Load(Core::File* file)
{
    Node::Load(file);
    std::vector<Core::Pointer<Node>> children;
    ReadObjects(file, children);
    // A damaged file can list the group itself, a group still being read
    // above it, or a node another group already took: each would make the
    // tree a cycle or share a node between two parents.
    for (const Core::Pointer<Node>& child : children) {
        if (!CanHold(child.Get()) || child->GetParent() || file->IsLoading(child.Get()))
            continue;
        child->SetParent(this);
        m_children.push_back(child);
    }
}

bool Group::CanHold(const Node* child) const
{
    // With B under A, B.CanHold(A) meets A on the second step up and refuses.
    for (const Node* node = this; node; node = node->GetParent()) {
        if (node == child)
            return false;
    }
    return true;
}

int Group::GetNodeType() const
{
    return GROUP;
}

bool Group::IsLeaf() const
{
    return false;
}

void Group::AttachToSceneGraph(Node* sceneGraph)
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->AttachToSceneGraph(sceneGraph);
}

Core::Pointer<Node> Group::FindByName(const Core::String& name)
{
    // This group is checked before its children; the first match in list order wins.
    if (m_name == name)
        return Core::Pointer<Node>(this);
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Core::Pointer<Node> found = m_children[i]->FindByName(name);
        if (found)
            return found;
    }
    return Core::Pointer<Node>();
}

void Group::Notify()
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->Notify();
}

void Group::UpdateBoxAndChildren(float dt)
{
    // The box is transformed before the children run, since each child's update merges its own box
    // into this one.
    m_boundingVolume.Transform(m_worldMatrix);
    // Index loop: an update hook may add children while we walk.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        PrefetchAhead(m_children, i);
        PrefetchCornersAhead(m_children, i);
        // A child's update reads its parent's world matrix and box.
        QUILL_ASSERT_MSG(m_children[i]->GetParent(), "a listed child names a parent");
        m_children[i]->Update(dt);
    }
    // The box is sent up only after every child has merged into it.
    if (m_mergeIntoParent && m_parent)
        m_parent->GetBoundingVolume().Merge(m_boundingVolume);
}

void Group::Update(float dt)
{
    // The hook and controllers run before the world matrix is copied from the parent's.
    CallUpdateHook(dt);
    UpdateControllers(dt);
    m_worldMatrix = GetParentWorldMatrix();
    UpdateBoxAndChildren(dt);
}

void Group::Render(const Math::Frustum& frustum)
{
    (void)frustum;
    RenderChildren();
}

void Group::Draw() {}

void Group::RenderChildren()
{
    // A derived group's own items reach the queue before its children's.
    Draw();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        PrefetchAhead(m_children, i);
        PrefetchCornersAhead(m_children, i);
        m_children[i]->RenderChildren();
    }
}

void Group::PropagateVisible(bool visible)
{
    m_visible = visible ? 1 : 0;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->PropagateVisible(visible);
}

void Group::PropagateShowBoundingBox(bool show)
{
    m_showBoundingBox = show ? 1 : 0;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->PropagateShowBoundingBox(show);
}

void Group::AddChild(const Core::Pointer<Node>& child)
{
    if (!child || !CanHold(child.Get()))
        return;
    child->SetParent(this);
    m_children.push_back(child);
    // OnAttach sees the child already listed and naming this group.
    child->OnAttach();
}

void Group::RemoveChild(const Core::Pointer<Node>& child)
{
    std::vector<Core::Pointer<Node>>::iterator it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // keep holds a count across the erase, so a child kept alive only by the list survives the
    // parent check.
    Core::Pointer<Node> keep = *it;
    m_children.erase(it);
    TreeChanged();
    // The group no longer holds it: a parent pointer left here could dangle.
    if (keep->GetParent() == this && std::find(m_children.begin(), m_children.end(), keep) == m_children.end())
        keep->SetParent(nullptr);
}

void Group::RemoveAllChildren()
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnDetach();
    std::vector<Core::Pointer<Node>> children;
    // The list is empty before parents are reset; the local vector releases the children on
    // return.
    children.swap(m_children);
    TreeChanged();
    for (const Core::Pointer<Node>& child : children) {
        if (child->GetParent() == this)
            child->SetParent(nullptr);
    }
}

} // namespace Engine
