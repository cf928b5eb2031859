#ifndef QUILL_QUILLWORKS_STATICCOLLISIONREADER_H
#define QUILL_QUILLWORKS_STATICCOLLISIONREADER_H

#include "core/Core_String.h"
#include "math/Math_Point2D.h"

#include <vector>

namespace Quillworks {

// Reads a layer's static-collision text file: a heading word, the segment
// count S, S records "x1,y1,x2,y2,z,id", a heading word, the circle count C
// and C records "x,y,r,z,id". Whitespace before every item is free; each
// separator is one non-blank character.
//
// Reading stops at the first item that cannot be read (a missing file reads
// as empty), so a damaged file yields the shapes before the damage and never
// more records than the file holds, whatever its counts say.
class StaticCollisionReader {
public:
    struct Segment {
        Math::Point2D start;
        Math::Point2D end;
        unsigned char z;
        unsigned int userId;
    };
    struct Circle {
        Math::Point2D centre;
        float radius;
        unsigned char z;
        unsigned int userId;
    };

    // The layer's file layout. True when both lists were read in full.
    static bool Read(const Core::String& path, std::vector<Segment>& segments, std::vector<Circle>& circles);

    // The older layout: records without user id ("x1,y1,x2,y2,z" and
    // "x,y,r,z"); points are moved by (dx, dy) and user ids are 0.
    static bool ReadWithoutIds(const Core::String& path, float dx, float dy, std::vector<Segment>& segments,
                               std::vector<Circle>& circles);

    // z as the file gives it, truncated toward zero, then its low 8 bits.
    static unsigned char ToZ(float z);
};

} // namespace Quillworks

#endif
