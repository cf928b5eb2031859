/*
 * Converts byte channels to floats and streams Color to and from Core::File.
 */
#include "math/Math_Color.h"

#include "core/Core_File.h"

namespace Math {

Color Color::FromBytes(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    // Divides in double, then narrows to float: 255 becomes 1.0 and 128 becomes about 0.502.
    return Color(static_cast<float>(r / 255.0), static_cast<float>(g / 255.0),
                 static_cast<float>(b / 255.0), static_cast<float>(a / 255.0));
}

// Field order must match operator>> below.
Core::File& operator<<(Core::File& file, const Color& c) { return file << c.r << c.g << c.b << c.a; }

Core::File& operator>>(Core::File& file, Color& c) { return file >> c.r >> c.g >> c.b >> c.a; }

} // namespace Math
