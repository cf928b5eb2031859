#pragma once

namespace Engine {

// A range of a mesh's indices that can be drawn on its own.
struct PrimitiveGroup {
    int first;
    int last;       // inclusive
    int reserved;   // every builder sets -1; nothing reads it
    unsigned char blended;

    PrimitiveGroup() : first(0), last(-1), reserved(-1), blended(0) {}
    PrimitiveGroup(int first_, int last_, int reserved_, bool blended_)
        : first(first_), last(last_), reserved(reserved_), blended(blended_ ? 1 : 0) {}
};

} // namespace Engine
