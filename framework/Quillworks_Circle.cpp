/*
 * Shows a circle outline by keeping an engine circle node as a child of the object's node. Build
 * replaces that node, while SetRadius rebuilds the existing one in place. Copies clone the
 * source's node, and Load rebuilds it from the stored radius.
 */
#include "framework/Quillworks_Circle.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Circle, "Quillworks::Circle")

namespace {

// Degrees between two points of the outline.
const int kStep = 5;

} // namespace

// No shape exists yet, so ApplyRenderState and SetRadius only store or skip until Build runs.
Circle::Circle() : m_radius(0.0f) {}

Circle::Circle(float radius) : m_radius(radius) { Build(radius); }

Circle::Circle(const Circle& other) : GameObject(other), m_radius(other.m_radius)
{
    if (other.m_shape) {
        m_shape = static_cast<Engine::Circle*>(other.m_shape->Clone());
        GetNode()->AddChild(Core::Pointer<Engine::Node>(m_shape.Get()));
    }
}

Circle::~Circle() {}

Core::Object* Circle::Clone() const { return new (__FILE__, __LINE__) Circle(*this); }

int Circle::GetSize() const { return static_cast<int>(sizeof(*this)); }

void Circle::Build(float radius)
{
    // The old node is detached first so the object never shows two outlines.
    if (m_shape)
        GetNode()->RemoveChild(Core::Pointer<Engine::Node>(m_shape.Get()));
    m_shape = new (__FILE__, __LINE__) Engine::Circle(radius, kStep);
    GetNode()->AddChild(Core::Pointer<Engine::Node>(m_shape.Get()));
}

void Circle::ApplyRenderState(float)
{
    if (!m_shape)
        return;
    m_shape->SetOpacity(GetOpacity());
    m_shape->SetColor(GetModulationColor());
}

void Circle::SetRadius(float radius)
{
    m_radius = radius;
    if (m_shape)
        m_shape->Build(radius, kStep);
}

void Circle::Save(Core::File* file)
{
    GameObject::Save(file);
    *file << m_radius;
}

void Circle::Load(Core::File* file)
{
    GameObject::Load(file);
    *file >> m_radius;
    Build(m_radius);
    // Reapplies the loaded visibility now that a new node is attached.
    SetVisible(GetVisible());
}

} // namespace Quillworks
