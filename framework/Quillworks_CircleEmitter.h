/*
 * Declares a particle emitter placed by a center point and a radius, which spawns on the circle's
 * outline heading outward. It overrides cloning, saving, loading and the spawn query, and exposes
 * the center and radius read-only.
 */
#pragma once

#include "framework/Quillworks_ParticleEmitter.h"

namespace Quillworks {

// Particles start on a circle's outline and leave outwards.
class CircleEmitter : public ParticleEmitter {
public:
    CircleEmitter();
    CircleEmitter(const Math::Point2D& center, float radius);
    CircleEmitter(const CircleEmitter& other) = default;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction) override;

    const Math::Point2D& GetCenter() const { return m_center; }
    float GetRadius() const { return m_radius; }

private:
    Math::Point2D m_center;
    float m_radius;
};

} // namespace Quillworks
