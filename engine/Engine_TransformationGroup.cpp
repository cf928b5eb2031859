/*
 * Implements a group node that places its subtree with its own local matrix. Update runs the hook
 * and the controllers first, then stores parent world times local in m_worldMatrix, then updates
 * the box and children. A controller that changes the local matrix therefore takes effect in the
 * same frame. Save and Load append three matrices after the group's own data.
 */
#include "engine/Engine_TransformationGroup.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "renderer/Renderer_EngineEffects.h"

namespace Engine {

QUILL_REGISTER_CLASS(Engine::TransformationGroup, "Engine::TransformationGroup")

TransformationGroup::TransformationGroup() : m_boundingVolumeEffect(Renderer::CreateDebugEffect()) {}

// A copy makes its own debug effect rather than taking the source's.
TransformationGroup::TransformationGroup(const TransformationGroup& other)
    : Group(other), m_localMatrix(other.m_localMatrix), m_boundingVolumeEffect(Renderer::CreateDebugEffect())
{
}

TransformationGroup::~TransformationGroup() {}

Core::Object* TransformationGroup::Clone() const
{
    return new TransformationGroup(*this);
}

int TransformationGroup::GetSize() const
{
    return sizeof(TransformationGroup);
}

void TransformationGroup::Save(Core::File* file)
{
    Group::Save(file);
    *file << m_localMatrix << m_spareMatrix1 << m_spareMatrix2;
}

void TransformationGroup::Load(Core::File* file)
{
    Group::Load(file);
    *file >> m_localMatrix >> m_spareMatrix1 >> m_spareMatrix2;
}

int TransformationGroup::GetNodeType() const
{
    return TRANSFORMATION_GROUP;
}

Math::Matrix4 TransformationGroup::GetWorldMatrix() const
{
    // Reads the parent's stored matrix, so the result is current only once the parent has updated
    // this frame: parents must update before their children.
    return m_parent ? m_parent->GetStoredWorldMatrix() * m_localMatrix : m_localMatrix;
}

void TransformationGroup::Notify() {}

void TransformationGroup::Update(float dt)
{
    CallUpdateHook(dt);
    UpdateControllers(dt);
    // The qualified call fixes this class's formula even in a derived class that overrides
    // GetWorldMatrix.
    m_worldMatrix = TransformationGroup::GetWorldMatrix();
    UpdateBoxAndChildren(dt);
}

void TransformationGroup::Draw()
{
    // The group draws nothing of its own; only the bounding box, when shown.
    if (m_showBoundingBox)
        SubmitDebugBox(m_boundingVolumeEffect);
}

} // namespace Engine
