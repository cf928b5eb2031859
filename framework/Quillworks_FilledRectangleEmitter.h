#pragma once

#include "framework/Quillworks_RectangleEmitter.h"

namespace Quillworks {

// Particles start anywhere inside a rectangle and leave along one of its four axis directions.
class FilledRectangleEmitter : public RectangleEmitter {
public:
    using RectangleEmitter::RectangleEmitter;

    Core::Object* Clone() const override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction) override;
};

} // namespace Quillworks
