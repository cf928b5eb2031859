#include "framework/Quillworks_Line.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Line, "Quillworks::Line")

namespace {

Math::Vector3D OnPlane(const Math::Point2D& p) { return Math::Vector3D(p.x, p.y, 0.0f); }

} // namespace

Line::Line() {}

Line::Line(const Math::Point2D& start, const Math::Point2D& end) { Build(start, end); }

Line::Line(const Line& other) : GameObject(other)
{
    // A default-built source has no node, so its copy has none. Otherwise the clone is attached
    // under the copy's own node rather than shared.
    if (other.m_shape) {
        m_shape = static_cast<Engine::Lines*>(other.m_shape->Clone());
        GetNode()->AddChild(Core::Pointer<Engine::Node>(m_shape.Get()));
    }
}

Line::~Line() {}

Core::Object* Line::Clone() const { return new (__FILE__, __LINE__) Line(*this); }

int Line::GetSize() const { return static_cast<int>(sizeof(*this)); }

void Line::Build(const Math::Point2D& start, const Math::Point2D& end)
{
    // The old node is detached first so the object never shows two segments.
    if (m_shape)
        GetNode()->RemoveChild(Core::Pointer<Engine::Node>(m_shape.Get()));
    m_shape = new (__FILE__, __LINE__) Engine::Lines();
    m_shape->AddLine(OnPlane(start), OnPlane(end));
    GetNode()->AddChild(Core::Pointer<Engine::Node>(m_shape.Get()));
}

void Line::ApplyRenderState(float)
{
    if (!m_shape)
        return;
    m_shape->SetOpacity(GetOpacity());
    m_shape->SetColor(GetModulationColor());
}

void Line::SetStartPoint(const Math::Point2D& point)
{
    // Without a node this does nothing.
    if (m_shape)
        m_shape->SetStartPoint(0, OnPlane(point));
}

void Line::SetEndPoint(const Math::Point2D& point)
{
    if (m_shape)
        m_shape->SetEndPoint(0, OnPlane(point));
}

Math::Point2D Line::GetStartPoint() const
{
    if (!m_shape)
        return Math::Point2D();
    const Math::Vector3D& p = m_shape->GetStartPoint(0);
    return Math::Point2D(p.x, p.y);
}

Math::Point2D Line::GetEndPoint() const
{
    if (!m_shape)
        return Math::Point2D();
    const Math::Vector3D& p = m_shape->GetEndPoint(0);
    return Math::Point2D(p.x, p.y);
}

void Line::Save(Core::File* file)
{
    // With no node, both stored points are the origin.
    GameObject::Save(file);
    *file << GetStartPoint() << GetEndPoint();
}

void Line::Load(Core::File* file)
{
    GameObject::Load(file);
    Math::Point2D start;
    Math::Point2D end;
    *file >> start >> end;
    // A fresh node is built from the stored points.
    Build(start, end);
    // The new node takes the object's visibility.
    SetVisible(GetVisible());
}

} // namespace Quillworks
