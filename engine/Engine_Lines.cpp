/*
 * Submits the stored point pairs to the published render queue as one item per draw; updating only
 * copies the parent's stored world matrix.
 */
#include "engine/Engine_Lines.h"

#include "engine/Internal_RenderQueue.h"

namespace Engine {

Lines::Lines() : m_color(1.0f, 1.0f, 1.0f, 1.0f), m_opacity(1.0f) {}

Core::Object* Lines::Clone() const
{
    return new Lines(*this);
}

void Lines::AddLine(const Math::Vector3D& start, const Math::Vector3D& end)
{
    m_points.push_back(start);
    m_points.push_back(end);
}

void Lines::Update(float dt)
{
    (void)dt;
    m_worldMatrix = GetParentWorldMatrix();
}

void Lines::Render(const Math::Frustum& frustum)
{
    (void)frustum;
    Draw();
}

void Lines::RenderChildren()
{
    Draw();
}

void Lines::Draw()
{
    // Hidden nodes, empty lists and a missing queue submit nothing.
    if (!m_visible || m_points.empty())
        return;
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    RenderItem item;
    item.screenSpace = m_screenSpace;
    // The item points into m_points rather than holding the points.
    item.vertices = m_points.data();
    item.vertexCount = static_cast<int>(m_points.size());
    item.world = m_worldMatrix;
    // The opacity replaces the colour's own alpha.
    item.color = Math::Color(m_color.r, m_color.g, m_color.b, m_opacity);
    item.primitiveType = 1;
    queue->Add(item);
}

} // namespace Engine
