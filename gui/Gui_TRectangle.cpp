/*
 * Gives texture rectangles a default mapping of the full texture, clips them while moving their
 * corner texture coordinates in proportion, and streams them after their NRectangle data.
 */
#include "gui/Gui_TRectangle.h"

#include "core/Core_File.h"

namespace GUI {

void TRectangle::ResetTexCoords()
{
    texCoords[0] = Math::Point2D(0.0f, 0.0f);
    texCoords[1] = Math::Point2D(1.0f, 0.0f);
    texCoords[2] = Math::Point2D(1.0f, 1.0f);
    texCoords[3] = Math::Point2D(0.0f, 1.0f);
}

bool TRectangle::Clip(TRectangle& out, const TRectangle& source, const NRectangle& clip)
{
    NRectangle inside;
    if (!Intersect(inside, source, clip))
        return false;
    // du is the texture span along the bottom edge and dv the span up the left edge.
    const float du = source.texCoords[1].x - source.texCoords[0].x;
    const float dv = source.texCoords[3].y - source.texCoords[0].y;
    // fx, gx, fy and gy are the fractions cut off the left, right, bottom and top. With left 0 and
    // width 100 clipped to 25..100, fx is 0.25 and gx is 0, so for u from 0 to 1, corners 0 and 3
    // move to u 0.25.
    const float fx = (inside.left - source.left) / source.width;
    const float gx = (source.GetRight() - inside.GetRight()) / source.width;
    const float fy = (inside.bottom - source.bottom) / source.height;
    const float gy = (source.GetTop() - inside.GetTop()) / source.height;
    TRectangle result(inside);
    for (int i = 0; i < 4; ++i)
        result.texCoords[i] = source.texCoords[i];
    result.texCoords[0].x += fx * du;
    result.texCoords[3].x += fx * du;
    result.texCoords[1].x -= gx * du;
    result.texCoords[2].x -= gx * du;
    // The bottom corners 0 and 1 move up by fy, and the top corners 2 and 3 move down by gy.
    result.texCoords[0].y += fy * dv;
    result.texCoords[1].y += fy * dv;
    result.texCoords[2].y -= gy * dv;
    result.texCoords[3].y -= gy * dv;
    out = result;
    return true;
}

Core::File& operator<<(Core::File& file, const TRectangle& rectangle)
{
    file << static_cast<const NRectangle&>(rectangle);
    // Each corner is written as u then v, in corner order; operator>> reads them in the same
    // order.
    for (const Math::Point2D& uv : rectangle.texCoords)
        file << uv.x << uv.y;
    return file;
}

Core::File& operator>>(Core::File& file, TRectangle& rectangle)
{
    file >> static_cast<NRectangle&>(rectangle);
    for (Math::Point2D& uv : rectangle.texCoords)
        file >> uv.x >> uv.y;
    return file;
}

} // namespace GUI
