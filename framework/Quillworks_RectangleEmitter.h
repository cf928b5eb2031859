#pragma once

#include "framework/Quillworks_ParticleEmitter.h"

namespace Quillworks {

// Particles start on a rectangle's outline and leave along the outward normal of their side.
class RectangleEmitter : public ParticleEmitter {
public:
    RectangleEmitter();
    RectangleEmitter(float x, float y, float width, float height);
    RectangleEmitter(const RectangleEmitter& other) = default;

    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction) override;

    const Math::Point2D& GetCorner(int i) const { return m_corners[i]; }

protected:
    // Outward normal of side 0..3: bottom, right, top, left.
    static Math::Vector2D SideDirection(int side);

private:
    Math::Point2D m_corners[4];
};

} // namespace Quillworks
