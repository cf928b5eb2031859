/*
 * Declares a node whose points are read in pairs, segment n being points 2n and 2n+1, with colour
 * and opacity held apart until drawing.
 */
#pragma once
#include "engine/Engine_Node.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"

#include <vector>

namespace Engine {

// Line segments (points taken two at a time) drawn as one line list.
class Lines : public Node {
public:
    Lines();
    // The defaulted copy takes points, colour and opacity; the Node copy leaves it without a
    // parent.
    Lines(const Lines& other) = default;

    Core::Object* Clone() const override;

    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderChildren() override;

    void AddLine(const Math::Vector3D& start, const Math::Vector3D& end);
    // Segment n must exist.
    void SetStartPoint(int n, const Math::Vector3D& point) { m_points.at(2 * static_cast<std::size_t>(n)) = point; }
    // With three points, GetEndPoint(1) reads index 3 and at() throws std::out_of_range; a
    // negative n casts to a huge index and throws too.
    const Math::Vector3D& GetStartPoint(int n) const { return m_points.at(2 * static_cast<std::size_t>(n)); }
    void SetEndPoint(int n, const Math::Vector3D& point) { m_points.at(2 * static_cast<std::size_t>(n) + 1) = point; }
    const Math::Vector3D& GetEndPoint(int n) const { return m_points.at(2 * static_cast<std::size_t>(n) + 1); }

    void SetColor(const Math::Color& color) { m_color = color; }
    const Math::Color& GetColor() const { return m_color; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float GetOpacity() const { return m_opacity; }

    // Derived shapes rewrite the whole list through this, as Circle::Build does.
    std::vector<Math::Vector3D>& GetPoints() { return m_points; }
    const std::vector<Math::Vector3D>& GetPoints() const { return m_points; }

private:
    std::vector<Math::Vector3D> m_points;
    Math::Color m_color;
    float m_opacity;
};

} // namespace Engine
