#pragma once

struct lua_State;

namespace Core {
class File;
}

namespace GUI {

// Axis-aligned float rectangle in GUI pixels (origin lower left, y up),
// given by its lower-left corner and its size.
class NRectangle {
public:
    NRectangle() : left(0.0f), bottom(0.0f), width(0.0f), height(0.0f) {}
    NRectangle(float left_, float bottom_, float width_, float height_)
        : left(left_), bottom(bottom_), width(width_), height(height_)
    {
    }

    float GetLeft() const { return left; }
    float GetBottom() const { return bottom; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetRight() const { return left + width; }
    float GetTop() const { return bottom + height; }
    void SetLeft(float value) { left = value; }
    void SetBottom(float value) { bottom = value; }
    void SetWidth(float value) { width = value; }
    void SetHeight(float value) { height = value; }

    // Every edge counts as inside.
    bool IsInside(float x, float y) const;
    // At least one pixel in each direction.
    bool IsValid() const { return width >= 1.0f && height >= 1.0f; }

    // A userdata with the metatable "NRectangle" that owns a copy of this
    // rectangle, so a script never holds one that has gone.
    void PushToScript(lua_State* state) const;

    bool operator!=(const NRectangle& other) const;
    bool operator==(const NRectangle& other) const { return !(*this != other); }

    float left;
    float bottom;
    float width;
    float height;
};

// Writes the overlap of a and b into out (possibly empty or negative) and
// returns whether it is valid.
bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

// left, bottom, width, height as 4-byte floats.
Core::File& operator<<(Core::File& file, const NRectangle& rectangle);
Core::File& operator>>(Core::File& file, NRectangle& rectangle);

} // namespace GUI
