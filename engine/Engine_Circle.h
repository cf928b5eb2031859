#pragma once
#include "engine/Engine_Lines.h"

namespace Engine {

// A circle outline as a list of line segments about the node's origin.
class Circle : public Lines {
public:
    Circle(float radius, int step);
    Core::Object* Clone() const override;

    // Segments every `step` degrees from 0 to 360. A step below 1 would
    // never end: it is refused (false) and leaves the points as they were.
    bool Build(float radius, int step);
};

} // namespace Engine
