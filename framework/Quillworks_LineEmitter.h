#pragma once

#include "framework/Quillworks_ParticleEmitter.h"

namespace Quillworks {

// Particles start anywhere on the segment from A to B and leave along its left-hand normal.
class LineEmitter : public ParticleEmitter {
public:
    LineEmitter();
    LineEmitter(const Math::Point2D& a, const Math::Point2D& b);
    LineEmitter(const LineEmitter& other) = default;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction) override;

    const Math::Point2D& GetA() const { return m_a; }
    const Math::Point2D& GetB() const { return m_b; }

private:
    Math::Point2D m_a;
    Math::Point2D m_b;
};

} // namespace Quillworks
