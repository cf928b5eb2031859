// Data files: the menu face's curves and the layers' static collision lists.
#include <cmath>
#include <string>
#include <vector>

#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"

namespace resgen {

namespace {

struct Pt {
  float x, y;
};
struct Segment {
  Pt p0, p1, p2, p3;
};

// Four cubic segments approximating a circle, counter-clockwise from the top.
std::vector<Segment> circle(float cx, float cy, float r) {
  const float k = 0.5522847f * r;
  const Pt top{cx, cy + r}, left{cx - r, cy}, bottom{cx, cy - r}, right{cx + r, cy};
  return {
      {top, {cx - k, cy + r}, {cx - r, cy + k}, left},
      {left, {cx - r, cy - k}, {cx - k, cy - r}, bottom},
      {bottom, {cx + k, cy - r}, {cx + r, cy - k}, right},
      {right, {cx + r, cy + k}, {cx + k, cy + r}, top},
  };
}

void writeCurve(Output& out, const std::string& name, const std::vector<Segment>& segs) {
  Bytes b;
  b.u32(uint32_t(segs.size()));
  for (const Segment& s : segs)
    for (const Pt& p : {s.p0, s.p1, s.p2, s.p3}) {
      b.f32(p.x);
      b.f32(p.y);
    }
  out.bytes("Paths/" + name, b.data);
}

}  // namespace

void generateDataFiles(Output& out) {
  // The face fills the middle of the menu view (800 x 600 world units).
  writeCurve(out, "MenuDozeroClass_outercircle", circle(0, 20, 230));
  writeCurve(out, "MenuDozeroClass_eye1", circle(-80, 90, 38));
  writeCurve(out, "MenuDozeroClass_eye2", circle(80, 90, 38));
  // A closed crescent, so smileys running round it never jump.
  writeCurve(out, "MenuDozeroClass_smile",
             {{{-125, -20}, {-75, -135}, {75, -135}, {125, -20}},
              {{125, -20}, {60, -75}, {-60, -75}, {-125, -20}}});

  // No fixed walls anywhere: enemies spawn on a ring outside the arena and walk
  // in, and walls at its edge would keep them out.
  for (int level = 0; level < 4; ++level)
    for (int layer = 0; layer < 3; ++layer)
      out.text("Layers Collisions/level" + std::to_string(level) + "_layer" +
                   std::to_string(layer) + ".txt",
               "Segments\n0\nCircles\n0\n");
}

}  // namespace resgen
