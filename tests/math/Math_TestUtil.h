/*
 * Shared helpers for math tests: a sentinel point for outputs that must stay unwritten, and a
 * gtest predicate matching two points per axis within an inclusive tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include "math/Math_Point2D.h"

// Points that callers did not expect to be written keep this value.
inline Math::Point2D Untouched() { return Math::Point2D(-999.0f, -999.0f); }

inline ::testing::AssertionResult PointNear(const Math::Point2D& actual, const Math::Point2D& expected,
                                            float tolerance = 1e-5f) {
    const float dx = actual.x - expected.x;
    const float dy = actual.y - expected.y;
    // Both bounds are inclusive, so an axis differing by exactly the tolerance still passes.
    if (dx <= tolerance && dx >= -tolerance && dy <= tolerance && dy >= -tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x
                                         << ", " << expected.y << ")";
}
