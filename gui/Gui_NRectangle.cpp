/*
 * Geometry and file streaming for NRectangle, with its edges and overlap computed from the
 * lower-left corner plus the size.
 */
#include "gui/Gui_NRectangle.h"

#include "core/Core_File.h"

namespace GUI {

bool NRectangle::IsInside(float x, float y) const
{
    return left <= x && x <= left + width && bottom <= y && y <= bottom + height;
}

bool NRectangle::operator!=(const NRectangle& other) const
{
    // Compares all four fields as exact floats.
    return left != other.left || bottom != other.bottom || width != other.width || height != other.height;
}

bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b)
{
    // The overlap runs from the larger left and bottom to the smaller right and top. So
    // (0,0,10,10) with (5,5,10,10) gives (5,5,5,5), while (0,0,2,2) with (5,0,2,2) gives a width
    // of -3 and returns false.
    const float left = a.left > b.left ? a.left : b.left;
    const float bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    const float aRight = a.left + a.width;
    const float bRight = b.left + b.width;
    const float aTop = a.bottom + a.height;
    const float bTop = b.bottom + b.height;
    const float right = aRight < bRight ? aRight : bRight;
    const float top = aTop < bTop ? aTop : bTop;
    out.left = left;
    out.bottom = bottom;
    out.width = right - left;
    out.height = top - bottom;
    return out.IsValid();
}

Core::File& operator<<(Core::File& file, const NRectangle& rectangle)
{
    // Written and read back in the same field order.
    return file << rectangle.left << rectangle.bottom << rectangle.width << rectangle.height;
}

Core::File& operator>>(Core::File& file, NRectangle& rectangle)
{
    return file >> rectangle.left >> rectangle.bottom >> rectangle.width >> rectangle.height;
}

} // namespace GUI
