#pragma once
#include "gui/Gui_NRectangle.h"
#include "math/Math_Point2D.h"

namespace GUI {

// A rectangle carrying one texture coordinate per corner: 0 lower left,
// 1 lower right, 2 upper right, 3 upper left. New ones map the whole
// texture onto the rectangle.
class TRectangle : public NRectangle {
public:
    TRectangle() { ResetTexCoords(); }
    TRectangle(float left_, float bottom_, float width_, float height_) : NRectangle(left_, bottom_, width_, height_)
    {
        ResetTexCoords();
    }
    explicit TRectangle(const NRectangle& rectangle) : NRectangle(rectangle) { ResetTexCoords(); }

    // Corner 0 to 3; other indices are the caller's fault.
    void SetTexCoord(int corner, const Math::Point2D& uv) { texCoords[corner] = uv; }
    Math::Point2D& GetTexCoord(int corner) { return texCoords[corner]; }
    const Math::Point2D& GetTexCoord(int corner) const { return texCoords[corner]; }

    // Cuts source to the clip rectangle, moving the texture coordinates in
    // proportion (the texture lies axis-aligned on the rectangle). Writes
    // out and returns true only when something valid is left.
    static bool Clip(TRectangle& out, const TRectangle& source, const NRectangle& clip);

    Math::Point2D texCoords[4];

private:
    void ResetTexCoords();
};

// The rectangle's 16 bytes, then u, v of corners 0 to 3 (48 bytes).
Core::File& operator<<(Core::File& file, const TRectangle& rectangle);
Core::File& operator>>(Core::File& file, TRectangle& rectangle);

} // namespace GUI
