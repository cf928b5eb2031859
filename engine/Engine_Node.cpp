/*
 * Implements the base scene node. A copy starts without a parent and clones its controllers. Save
 * and Load stream matrix, box, flags and name in one fixed order. Update runs the hook and
 * controllers, takes the parent's stored world matrix and merges its box into the parent's. The
 * culling helpers treat a missing frustum as nothing culled.
 */
#include "engine/Engine_Node.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Internal_CurrentScene.h"
#include "engine/Internal_RenderQueue.h"

namespace Engine {

QUILL_REGISTER_CLASS(Engine::Node, "Engine::Node")

void Node::DefaultUpdateHook(Core::Pointer<Node> node, float dt)
{
    (void)node;
    (void)dt;
}

// Bumped with relaxed order, so it signals that some tree changed but orders no other memory.
std::atomic<unsigned long long> Node::s_treeVersion{0};

// New nodes are visible, merge their box into the parent and carry the do-nothing hook.
Node::Node()
    : m_group(0),
      m_parent(nullptr),
      m_reserved(1),
      m_mergeIntoParent(1),
      m_showBoundingBox(0),
      m_visible(1),
      m_screenSpace(0),
      m_updateHook(&DefaultUpdateHook)
{
}

// A copy starts outside any tree: naming the source's parent would leave a
// pointer that dangles once that parent goes away.
Node::Node(const Node& other)
    : Core::Object(other),
      m_worldMatrix(other.m_worldMatrix),
      m_group(other.m_group),
      m_parent(nullptr),
      m_reserved(other.m_reserved),
      m_mergeIntoParent(other.m_mergeIntoParent),
      m_showBoundingBox(other.m_showBoundingBox),
      m_visible(other.m_visible),
      m_screenSpace(other.m_screenSpace),
      m_updateHook(other.m_updateHook),
      m_boundingVolume(other.m_boundingVolume),
      m_name(other.m_name)
{
    for (const Core::Pointer<Controller>& controller : other.m_controllers) {
        if (!controller)
            continue;
        // A clone that is not a Controller is dropped; AddController makes the new node its owner.
        Controller* copy = dynamic_cast<Controller*>(controller->Clone());
        if (copy)
            AddController(Core::Pointer<Controller>(copy));
    }
}

Node::~Node()
{
    // AddController admits no null, so every entry can be called; each controller loses its owner
    // and gets OnAttach(nullptr).
    for (const Core::Pointer<Controller>& controller : m_controllers) {
        controller->SetOwner(nullptr);
        controller->OnAttach(nullptr);
    }
    m_controllers.clear();
}

Core::Object* Node::Clone() const
{
    return new Node(*this);
}

int Node::GetSize() const
{
    return sizeof(Node);
}

void Node::Save(Core::File* file)
{
    *file << m_worldMatrix;
    // Written as an object reference that Load reads and discards.
    file->WriteObject(m_parent);
    m_boundingVolume.Save(file);
    *file << m_reserved << m_mergeIntoParent << m_showBoundingBox << m_visible << m_screenSpace;
    *file << m_name;
}

void Node::Load(Core::File* file)
{
    *file >> m_worldMatrix;
    // The parent is the group that loads this node; the reference is read
    // only to stay in step (a parent made here would be owned by nobody).
    file->ReadObjectAs<Node>();
    m_boundingVolume.Load(file);
    *file >> m_reserved >> m_mergeIntoParent >> m_showBoundingBox >> m_visible >> m_screenSpace;
    *file >> m_name;
}

int Node::GetNodeType() const
{
    return NODE;
}

bool Node::IsLeaf() const
{
    return true;
}

void Node::AttachToSceneGraph(Node* sceneGraph)
{
    (void)sceneGraph;
}

Math::Matrix4 Node::GetWorldMatrix() const
{
    return m_worldMatrix;
}

Core::Pointer<Node> Node::FindByName(const Core::String& name)
{
    return m_name == name ? Core::Pointer<Node>(this) : Core::Pointer<Node>();
}

void Node::Notify() {}

void Node::CallUpdateHook(float dt)
{
    // The default hook does nothing; skipping it spares a counted pointer
    // per node and frame.
    if (HasUpdateHook())
        m_updateHook(Core::Pointer<Node>(this), dt);
}

void Node::Update(float dt)
{
    CallUpdateHook(dt);
    UpdateControllers(dt);
    // Reads the parent's stored matrix, so the parent must have updated first, as Group::Update
    // does before its children.
    m_worldMatrix = GetParentWorldMatrix();
    // The parent's box receives this node's box; a group has transformed its own box before its
    // children run.
    if (m_mergeIntoParent && m_parent)
        m_parent->m_boundingVolume.Merge(m_boundingVolume);
}

void Node::Render(const Math::Frustum& frustum)
{
    (void)frustum;
}

void Node::Draw()
{
    // Only refreshes the debug mesh; SubmitDebugBox queues it.
    if (m_showBoundingBox)
        m_boundingVolume.RefreshDebugMesh();
}

void Node::RenderChildren() {}
void Node::OnAttach() {}
void Node::OnDetach() {}

void Node::PropagateVisible(bool visible)
{
    m_visible = visible ? 1 : 0;
}

void Node::PropagateShowBoundingBox(bool show)
{
    m_showBoundingBox = show ? 1 : 0;
}

void Node::UpdateControllers(float dt)
{
    // Size is re-read each pass, so a controller added during an update is also updated in this
    // pass.
    for (std::size_t i = 0; i < m_controllers.size(); ++i)
        m_controllers[i]->Update(dt);
}

void Node::SetVisible(bool visible, bool recursive)
{
    // Recursive goes through the virtual Propagate methods, which groups override to reach every
    // descendant.
    if (recursive)
        PropagateVisible(visible);
    else
        m_visible = visible ? 1 : 0;
}

void Node::SetShowBoundingBox(bool show, bool recursive)
{
    if (recursive)
        PropagateShowBoundingBox(show);
    else
        m_showBoundingBox = show ? 1 : 0;
}

void Node::AddController(const Core::Pointer<Controller>& controller)
{
    if (!controller)
        return;
    // Compared by pointer: the same controller is held once, however often it is added.
    for (const Core::Pointer<Controller>& existing : m_controllers) {
        if (existing == controller)
            return;
    }
    m_controllers.push_back(controller);
    // Owner is set before OnAttach, so GetOwner already answers inside it.
    controller->SetOwner(this);
    controller->OnAttach(this);
}

Math::Matrix4 Node::GetParentWorldMatrix() const
{
    return m_parent ? m_parent->m_worldMatrix : Math::Matrix4();
}

Math::Matrix4 Node::ComputeParentWorldMatrix() const
{
    // Unlike GetParentWorldMatrix, this calls the virtual GetWorldMatrix.
    return m_parent ? m_parent->GetWorldMatrix() : Math::Matrix4();
}

void Node::SubmitDebugBox(const Core::Pointer<Renderer::Effect>& effect)
{
    m_boundingVolume.RefreshDebugMesh();
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    RenderItem item;
    item.effect = effect;
    item.mesh = m_boundingVolume.GetDebugMesh();
    item.primitiveType = 4;
    item.group = 0;
    queue->Add(item);
}

bool Node::IsCulled(const Math::BoundingBox& box)
{
    const Math::Frustum* frustum = CurrentScene::GetCullingFrustum();
    // No frustum means nothing is culled, and only OUTSIDE culls, so a box crossing the frustum
    // stays.
    if (!frustum)
        return false;
    return frustum->ClassifyBox(box) == Math::OUTSIDE;
}

bool Node::IsWorldBoxCulled()
{
    const Math::Frustum* frustum = CurrentScene::GetCullingFrustum();
    if (!frustum)
        return false;
    // The culling stamp lets the volume reuse its last answer while neither the box nor the
    // frustum has changed.
    return m_boundingVolume.Classify(*frustum, CurrentScene::GetCullingStamp()) == Math::OUTSIDE;
}

} // namespace Engine
