#pragma once

#include "framework/Quillworks_ParticleEmitter.h"

namespace Quillworks {

// Particles start inside a disk (the radius drawn evenly, so they crowd to the centre) and leave outwards.
class DiskEmitter : public ParticleEmitter {
public:
    DiskEmitter();
    DiskEmitter(const Math::Point2D& center, float radius);
    DiskEmitter(const DiskEmitter& other) = default;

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
