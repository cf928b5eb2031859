#pragma once

#include "core/Core_Pointer.h"
#include "framework/Quillworks_CompositeBezierCurve.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Core {
class File;
}

// A point running along a curve at a constant speed by arc length.
struct PathFollower {
    PathFollower() : directionMode(0), t(0), speed(0), loop(true) {}

    // Moves on by speed × dt; writes the point and the direction. Nothing
    // without a curve or with a curve of no length.
    void Advance(float dt, Math::Point2D& point, Math::Vector2D& direction);
    void EvaluateCurve(Math::Point2D& point, Math::Vector2D& direction) const;
    void Write(Core::File& file) const;
    void Read(Core::File& file);

    Core::Pointer<Quillworks::CompositeBezierCurve> curve;
    int directionMode;
    float t;
    float speed;
    bool loop;
};
