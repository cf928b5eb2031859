#pragma once

namespace Core {
class File;
}

namespace Math {

// RGBA colour, channels nominally 0 to 1 (never clamped).
class Color {
public:
    float r;
    float g;
    float b;
    float a;

    Color() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
    Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
    Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }

    // Each byte channel divided by 255.
    static Color FromBytes(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
};

// r, g, b, a as 4-byte floats.
Core::File& operator<<(Core::File& file, const Color& c);
Core::File& operator>>(Core::File& file, Color& c);

} // namespace Math
