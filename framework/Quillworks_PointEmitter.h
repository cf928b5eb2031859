/*
 * An emitter holding one point and an angle range in degrees. A default-built one sits at the
 * origin and covers the full circle, 0 to 360.
 */
#pragma once

#include "framework/Quillworks_ParticleEmitter.h"

namespace Quillworks {

// Every particle starts at one point, in a direction within an angle range (degrees).
class PointEmitter : public ParticleEmitter {
public:
    PointEmitter();
    PointEmitter(const Math::Point2D& point, float minimumAngle, float maximumAngle);
    // Clone uses this member-wise copy and then copies the script on top.
    PointEmitter(const PointEmitter& other) = default;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // Returns the stored point, plus a unit vector at a random angle within the stored range.
    void GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction) override;

    void SetPoint(const Math::Point2D& point) { m_point = point; }
    const Math::Point2D& GetPoint() const { return m_point; }
    // Both limits are stored as given, in degrees; the pair is not reordered.
    void SetAngles(float minimum, float maximum) { m_minimumAngle = minimum, m_maximumAngle = maximum; }
    float GetMinimumAngle() const { return m_minimumAngle; }
    float GetMaximumAngle() const { return m_maximumAngle; }

private:
    Math::Point2D m_point;
    float m_minimumAngle;
    float m_maximumAngle;
};

} // namespace Quillworks
