/*
 * Writes and reads a point as x then y, in that order.
 */
#include "math/Math_Point2D.h"

#include "core/Core_File.h"

namespace Math {

void Point2D::Save(Core::File* file) const { *file << x << y; }

void Point2D::Load(Core::File* file) { *file >> x >> y; }

} // namespace Math
