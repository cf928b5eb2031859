// Enemies and bosses. The minions are logic gates (exclusive-or, its
// inverse, and, and-not), junk geometry and an armoured square; the bosses are
// big, spiked and glaring.
#include <cmath>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {

enum class Gate { Xor, Xnor, And, Nand };

// Gate outlines in a unit box, output to +x.
void gateBody(cairo_t* cr, Gate g) {
  cairo_new_path(cr);
  // And and Nand: a flat back at x -0.72, straight edges to x 0, then a half circle of radius
  // 0.72, putting the output tip at x 0.72.
  if (g == Gate::And || g == Gate::Nand) {
    cairo_move_to(cr, -0.72, -0.72);
    cairo_line_to(cr, 0.0, -0.72);
    cairo_arc(cr, 0.0, 0.0, 0.72, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, -0.72, 0.72);
    cairo_close_path(cr);
  } else {
    // Xor and Xnor: two curves meet at the tip (0.8, 0) and a third bows the back inward to x
    // -0.42.
    cairo_move_to(cr, -0.7, -0.72);
    cairo_curve_to(cr, 0.1, -0.72, 0.55, -0.45, 0.8, 0.0);
    cairo_curve_to(cr, 0.55, 0.45, 0.1, 0.72, -0.7, 0.72);
    cairo_curve_to(cr, -0.42, 0.35, -0.42, -0.35, -0.7, -0.72);
    cairo_close_path(cr);
  }
}

// Draws a gate about size pixels across, centred at (cx, cy). Back to front: glow, input legs,
// back arc, body, bubble or stub, then the face, all inside one save and restore.
void drawGate(cairo_t* cr, double cx, double cy, double size, Gate g, const Rgb& c, double glowAmount) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // One unit becomes size / 2 pixels, so the -1..1 box spans size.
  cairo_scale(cr, size / 2, size / 2);
  const bool inverted = g == Gate::Xnor || g == Gate::Nand;
  if (inverted) {  // room on the right for a bubble big enough to see
    // x maps to -0.12 + 0.9x: Xnor's bubble edge at 1.24 lands at 0.996 and Nand's at 1.17 lands
    // at 0.933, both inside the box.
    cairo_translate(cr, -0.12, 0);
    cairo_scale(cr, 0.9, 0.9);
  }
  // Widths are in unit space: 3.2 / size times the size / 2 scale gives 1.6 px, a little less
  // after the inverted gates' 0.9 shrink.
  const double lw = 3.2 / size;  // about 1.6 px
  if (glowAmount > 0) glow(cr, 0, 0, 1.0, c.withAlpha(glowAmount));
  // Input legs
  for (double y : {-0.4, 0.4}) {
    cairo_move_to(cr, -0.98, y);
    cairo_line_to(cr, -0.5, y);
  }
  // Legs are stroked before the body is filled, so the body hides their inner ends.
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, lw * 1.6);
  cairo_stroke(cr);
  if (g == Gate::Xor || g == Gate::Xnor) {
    cairo_move_to(cr, -0.92, -0.72);
    cairo_curve_to(cr, -0.64, -0.35, -0.64, 0.35, -0.92, 0.72);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2.6);
    // A wide ink stroke, then a narrow lighter one over the same path, gives an outlined line.
    cairo_stroke_preserve(cr);
    setColor(cr, c.lighter(0.3));
    cairo_set_line_width(cr, lw * 1.0);
    cairo_stroke(cr);
  }
  gateBody(cr, g);
  linearFillStroke(cr, 0, -0.7, c.lighter(0.35), 0, 0.7, c.darker(0.25), pal::ink, lw * 1.8);
  if (inverted) {
    // Nand's bubble at 0.95 with radius 0.22 meets the arc ending at 0.72; Xnor's at 1.02 meets
    // the tip at 0.8.
    circlePath(cr, g == Gate::Nand ? 0.95 : 1.02, 0, 0.22);
    fillStroke(cr, pal::white, pal::ink, lw * 1.6);
  } else {
    cairo_move_to(cr, 0.78, 0);
    cairo_line_to(cr, 0.98, 0);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 1.6);
    cairo_stroke(cr);
  }
  // Angry eyes side by side, frowning brows
  for (int s = -1; s <= 1; s += 2) {
    fillCircle(cr, -0.08 + s * 0.2, -0.08, 0.16, pal::white);
    fillCircle(cr, -0.02 + s * 0.2, -0.05, 0.085, pal::ink);
    cairo_move_to(cr, -0.08 + s * 0.36, -0.36);
    cairo_line_to(cr, -0.08 + s * 0.06, -0.24);
  }
  cairo_move_to(cr, -0.22, 0.32);
  cairo_line_to(cr, 0.1, 0.32);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, lw * 1.3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void gateAttack(cairo_t* cr, Gate g, const Rgb& c) {
  // 64 x 64: the gate at its size in the middle of a crackling field.
  glow(cr, 32, 32, 31, c.withAlpha(0.55));
  // Fixed seeds keep the bolts the same from run to run: 5 for Xor, 9 for any other gate.
  Rng rng(g == Gate::Xor ? 5 : 9);
  for (int i = 0; i < 10; ++i) {
    const double a0 = i * 2 * M_PI / 10 + rng.range(-0.2, 0.2);
    double x = 32 + 12 * std::cos(a0), y = 32 + 12 * std::sin(a0);
    cairo_move_to(cr, x, y);
    for (int k = 1; k <= 4; ++k) {
      // Each bolt steps out through radii 16.5, 21, 25.5 and 30, each vertex turned up to 0.35 rad
      // from its start angle.
      const double a = a0 + rng.range(-0.35, 0.35), d = 12 + k * 4.5;
      cairo_line_to(cr, 32 + d * std::cos(a), 32 + d * std::sin(a));
    }
    setColor(cr, pal::zap.lighter(0.3));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  ringCircle(cr, 32, 32, 29, c.withAlpha(0.8), 2);
  drawGate(cr, 32, 32, 26, g, c.lighter(0.2), 0);
}

// Geometrash: a heap of triangles, squares and circles with a face.
void geoBody(cairo_t* cr, double s, int state, int drillFrame) {
  // state 0 default, 1 weak, 2 dead
  const Rgb base = state == 2 ? Rgb(0.5, 0.5, 0.5) : state == 1 ? pal::geo.lighter(0.25) : pal::geo;
  cairo_save(cr);
  // Drawn in a 36-unit box scaled to s; at s = 36 a unit is a pixel.
  cairo_scale(cr, s / 36, s / 36);
  const double lw = 1.4;
  // A negative drillFrame leaves the drill out. The drill is drawn first so the body shapes
  // painted after it cover its base at x 24.
  if (drillFrame >= 0) {
    // Drill cone pointing right, its thread turning between frames.
    cairo_move_to(cr, 24, 11);
    cairo_line_to(cr, 35.5, 18);
    cairo_line_to(cr, 24, 25);
    cairo_close_path(cr);
    fillStroke(cr, pal::mist, pal::ink, lw);
    for (int i = 0; i < 3; ++i) {
      // Thread lines sit at 25.5, 28.9 and 32.3 in frame 0 and 1.7 further right in frame 1, so
      // the thread seems to turn.
      const double x = 25.5 + i * 3.4 + (drillFrame ? 1.7 : 0);
      // Half the cone's height at x: 7 at the base x 24, 0 at the tip 35.5; at x 28.9 it is about
      // 4.0.
      const double h = 7 * (1 - (x - 24) / 11.5);
      cairo_move_to(cr, x, 18 - h);
      cairo_line_to(cr, x + 1.6, 18 + h);
    }
    setColor(cr, pal::steel.darker(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Square
  cairo_save(cr);
  // Cairo keeps the path in device space, so the rotated square survives restore and is filled and
  // stroked in the unrotated state.
  cairo_translate(cr, 12, 22);
  cairo_rotate(cr, 0.25);
  cairo_rectangle(cr, -9, -9, 18, 18);
  cairo_restore(cr);
  fillStroke(cr, base.darker(0.15), pal::ink, lw);
  // Triangle
  cairo_move_to(cr, 14, 3);
  cairo_line_to(cr, 28, 26);
  cairo_line_to(cr, 2, 24);
  cairo_close_path(cr);
  fillStroke(cr, base, pal::ink, lw);
  // Circle
  circlePath(cr, 24, 25, 8);
  fillStroke(cr, base.lighter(0.15), pal::ink, lw);
  // Bolts and junk
  fillCircle(cr, 8, 30, 2, pal::steel);
  fillCircle(cr, 29, 11, 1.6, pal::steel);
  // Face on the triangle
  if (state == 2) {
    for (int s = -1; s <= 1; s += 2) {
      const double x = 15 + s * 4, y = 16;
      cairo_move_to(cr, x - 2, y - 2);
      cairo_line_to(cr, x + 2, y + 2);
      cairo_move_to(cr, x + 2, y - 2);
      cairo_line_to(cr, x - 2, y + 2);
    }
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  } else {
    for (int s = -1; s <= 1; s += 2) {
      fillCircle(cr, 15 + s * 4, 16, 2.6, pal::white);
      fillCircle(cr, 15.8 + s * 4, 16.3, 1.3, pal::ink);
    }
    cairo_move_to(cr, 9, 12);
    cairo_line_to(cr, 13.5, 13.5);
    cairo_move_to(cr, 21, 12);
    cairo_line_to(cr, 16.5, 13.5);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  if (state == 1) {  // cracks and a sweat drop
    cairo_move_to(cr, 6, 18);
    cairo_line_to(cr, 10, 21);
    cairo_line_to(cr, 8, 24);
    cairo_move_to(cr, 22, 20);
    cairo_line_to(cr, 25, 23);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    circlePath(cr, 28, 16, 1.8);
    fillStroke(cr, Rgb(0.6, 0.85, 1), pal::ink, 0.6);
  }
  cairo_restore(cr);
}

// Quadripectoral: an armoured square with four chest plates and one eye.
void quad(cairo_t* cr, double size, int state) {
  // state 0 default, 1 weak, 2 dead, 3 attack
  const double c = size / 2, h = 24;
  // Unscaled pixel drawing around the centre c; h is half the core square's side, so the core is
  // 48 px.
  const Rgb body = state == 2 ? Rgb(0.38, 0.38, 0.40) : pal::quad.darker(0.15);
  const double open = state == 3 ? 3 : 0;
  if (state == 3) glow(cr, c, c, c, pal::danger.withAlpha(0.5));
  roundRect(cr, c - h, c - h, 2 * h, 2 * h, 6);
  fillStroke(cr, body.darker(0.3), pal::ink, 2);
  // Over the four quadrants sx runs -1, 1, -1, 1 and sy -1, -1, 1, 1. Plate centres sit 11 px from
  // c on each axis, or 14 when attacking.
  for (int i = 0; i < 4; ++i) {
    const double sx = (i % 2) ? 1 : -1, sy = (i / 2) ? 1 : -1;
    double px = c + sx * (11 + open), py = c + sy * (11 + open);
    // Dead plates move 5 px further out and tilt 0.4 rad, with sx*sy turning neighbouring plates
    // opposite ways.
    if (state == 2) {
      px += sx * 5;
      py += sy * 5;
    }
    cairo_save(cr);
    cairo_translate(cr, px, py);
    if (state == 2) cairo_rotate(cr, 0.4 * sx * sy);
    roundRect(cr, -9, -9, 18, 18, 3);
    cairo_restore(cr);
    // The gradient runs corner to corner in untilted coordinates, so tilted plates keep one light
    // direction.
    linearFillStroke(cr, px - 9, py - 9, body.lighter(0.35), px + 9, py + 9, body.darker(0.1),
                     pal::ink, 1.6);
    fillCircle(cr, px - sx * 5, py - sy * 5, 1.3, pal::ink);
  }
  // The eye in the middle
  const Rgb eye = state == 2 ? Rgb(0.25, 0.25, 0.25) : state == 1 ? Rgb(0.8, 0.45, 0.2) : pal::danger;
  circlePath(cr, c, c, 6.5);
  fillStroke(cr, pal::ink, pal::ink, 0);
  if (state == 2) {
    cairo_move_to(cr, c - 4, c - 4);
    cairo_line_to(cr, c + 4, c + 4);
    cairo_move_to(cr, c + 4, c - 4);
    cairo_line_to(cr, c - 4, c + 4);
    setColor(cr, Rgb(0.7, 0.7, 0.7));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  } else {
    glow(cr, c, c, 7 + (state == 3 ? 6 : 0), eye.lighter(0.3));
    fillCircle(cr, c, c, 4, eye);
    fillCircle(cr, c - 1.3, c - 1.3, 1.2, pal::white);
  }
  if (state == 1) {
    cairo_move_to(cr, c - h + 4, c + 6);
    cairo_line_to(cr, c - h + 10, c + 10);
    cairo_line_to(cr, c - h + 7, c + 16);
    cairo_move_to(cr, c + h - 5, c - 14);
    cairo_line_to(cr, c + h - 11, c - 8);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
}

// Boss one: a crimson spiked core with one huge eye.
void boss(cairo_t* cr, double size, int mode, int phase) {
  // mode 0 default, 1 special (phase 0..2), 2 base, 3 attack
  const double c = size / 2;
  // 52 for the 150 px base picture, 44 for the 120 px frames.
  const double r = mode == 2 ? 52 : 44;
  // Special frames turn 15 degrees per phase, giving 0, 15 and 30 for phases 0 to 2, against the
  // 45 degree spacing of the eight spikes.
  const double spin = mode == 1 ? phase * M_PI / 12 : 0;
  // Special glow alpha rises 0.25, 0.45, 0.65 over the phases; the attack glow is 0.6.
  if (mode == 3 || mode == 1) glow(cr, c, c, c, pal::danger.withAlpha(mode == 1 ? 0.25 + 0.2 * phase : 0.6));
  if (mode == 2) {
    // A ring 4 px inside the edge with twelve gold studs at 30 degree steps.
    ringCircle(cr, c, c, c - 4, pal::boss.lighter(0.3).withAlpha(0.8), 4);
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      fillCircle(cr, c + (c - 4) * std::cos(a), c + (c - 4) * std::sin(a), 3.5, pal::gold);
    }
  }
  // Spikes run from r + 14 to r - 6: for r 44 in a 120 image the tips reach 58 of the 60 px
  // half-width.
  starPath(cr, c, c, r + 14, r - 6, 8, spin);
  fillStroke(cr, pal::boss.darker(0.45), pal::ink, 2.5);
  // Turned a further 22.5 degrees so the octagon's corners fall between spikes; the gradient's
  // bright point sits up and left of centre.
  polygonPath(cr, c, c, r - 2, 8, spin + M_PI / 8);
  radialFillInkStroke(cr, c - 12, c - 14, 4, pal::boss.lighter(0.35), c, c, r,
                      pal::boss.darker(0.3), 2.5);
  // The eye
  const double er = 22;
  cairo_save(cr);
  cairo_translate(cr, c, c - 2);
  // Squashed to 0.7 height, or 0.95 when attacking. The path is built scaled but stroked after
  // restore, keeping an even line width.
  cairo_scale(cr, 1.0, mode == 3 ? 0.95 : 0.7);
  circlePath(cr, 0, 0, er);
  cairo_restore(cr);
  fillStroke(cr, pal::cream, pal::ink, 2.5);
  const Rgb iris = mode == 3 ? pal::gold : pal::danger;
  fillCircle(cr, c + 3, c - 2, 11, iris);
  cairo_save(cr);
  cairo_translate(cr, c + 3, c - 2);
  cairo_scale(cr, 0.35, 1.0);
  circlePath(cr, 0, 0, 9);
  cairo_restore(cr);
  setColor(cr, pal::ink);
  cairo_fill(cr);
  fillCircle(cr, c - 2, c - 7, 2.5, pal::white);
  // Heavy brow
  cairo_move_to(cr, c - 26, c - 22);
  cairo_line_to(cr, c, c - 13);
  cairo_line_to(cr, c + 26, c - 22);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Fanged mouth
  const double my = c + 24;
  // The mouth is a trapezoid 40 px across the top and 28 across the bottom, 8 deep or 14 when
  // attacking.
  cairo_move_to(cr, c - 20, my);
  cairo_line_to(cr, c + 20, my);
  cairo_line_to(cr, c + 14, my + (mode == 3 ? 14 : 8));
  cairo_line_to(cr, c - 14, my + (mode == 3 ? 14 : 8));
  cairo_close_path(cr);
  fillStroke(cr, Rgb(0.25, 0.02, 0.05), pal::ink, 2);
  for (int i = 0; i < 4; ++i) {
    // Fangs at c - 15, -5, +5 and +15, each 5 wide and 6 long, filled white together.
    const double x = c - 15 + i * 10;
    cairo_move_to(cr, x, my);
    cairo_line_to(cr, x + 5, my);
    cairo_line_to(cr, x + 2.5, my + 6);
    cairo_close_path(cr);
  }
  setColor(cr, pal::white);
  cairo_fill(cr);
}

// Boss two: a violet six-pointed star with twin eyes and a crown of gems.
void boss2(cairo_t* cr, double size, int mode, int phase) {
  // mode 0 default, 1 attack, 2 special (phase 0..1)
  const double c = size / 2, r = 40;
  // Special frames turn 30 degrees per phase, half the 60 degree spacing of the six points.
  const double spin = mode == 2 ? phase * M_PI / 6 : 0;
  // Alpha is 0.6 for attack, and 0.35 and 0.6 for special phases 0 and 1.
  if (mode != 0) glow(cr, c, c, c, Rgb(0.8, 0.4, 1.0, mode == 1 ? 0.6 : 0.35 + 0.25 * phase));
  // Points run from 53 to 32: in the 110 image (c = 55) the tips stop 2 px short of the edge.
  starPath(cr, c, c, r + 13, r - 8, 6, spin);
  linearFillStroke(cr, c, c - r, pal::boss2.lighter(0.3), c, c + r, pal::boss2.darker(0.35),
                   pal::ink, 2.5);
  circlePath(cr, c, c, r - 10);
  linearFillStroke(cr, c, c - r, pal::boss2.lighter(0.45), c, c + r, pal::boss2.darker(0.1),
                   pal::ink, 2);
  for (int i = 0; i < 6; ++i) {
    const double a = spin + i * M_PI / 3 - M_PI / 2;
    circlePath(cr, c + (r + 3) * std::cos(a), c + (r + 3) * std::sin(a), 3.5);
    fillStroke(cr, mode == 1 ? pal::gold : Rgb(1, 0.5, 0.9), pal::ink, 1);
  }
  for (int s = -1; s <= 1; s += 2) {
    // Eyes sit 12 px each side of centre and 4 above; each is an 18 px almond over a glow.
    const double ex = c + s * 12, ey = c - 4;
    glow(cr, ex, ey, 11, Rgb(1, 0.3, 0.8, 0.7));
    cairo_move_to(cr, ex - 9, ey);
    cairo_curve_to(cr, ex - 3, ey - 8, ex + 3, ey - 8, ex + 9, ey);
    cairo_curve_to(cr, ex + 3, ey + 6, ex - 3, ey + 6, ex - 9, ey);
    cairo_close_path(cr);
    fillStroke(cr, mode == 1 ? pal::gold : Rgb(1.0, 0.55, 0.9), pal::ink, 1.8);
    fillCircle(cr, ex + 1, ey, 3.2, pal::ink);
    // The brow runs from 9 px on the inner side, 11 above the eye, to 6 px on the outer side, 6
    // above.
    cairo_move_to(cr, ex - s * 9, ey - 11);
    cairo_line_to(cr, ex + s * 6, ey - 6);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, c - 12, c + 13);
  // The smile's control points drop from 17 to 22 below centre when attacking.
  cairo_curve_to(cr, c - 4, c + (mode == 1 ? 22 : 17), c + 4, c + (mode == 1 ? 22 : 17), c + 12, c + 13);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

}  // namespace

// Each row holds the default image name, an attack image name or null, the gate and its colour;
// the And and Nand rows have no attack image.
void generateEnemySheets(Output& out) {
  const struct {
    const char* name;
    const char* attack;
    Gate gate;
    Rgb color;
  } gates[] = {{"EXYOUR_DEFAULT", "EXYOUR_ATTACK", Gate::Xor, pal::xorGate},
               {"EXYOURNOT_DEFAULT", "EXYOURNOT_ATTACK", Gate::Xnor, pal::xnorGate},
               {"AND_DEFAULT", nullptr, Gate::And, pal::andGate},
               {"ANDNOT_DEFAULT", nullptr, Gate::Nand, pal::nandGate}};
  for (const auto& g : gates) {
    singleImage(out, g.name, 22, 22, [&](cairo_t* cr) { drawGate(cr, 11, 11, 21, g.gate, g.color, 0); });
    if (g.attack)
      singleImage(out, g.attack, 64, 64, [&](cairo_t* cr) { gateAttack(cr, g.gate, g.color); });
  }

  singleImage(out, "GEO_DEFAULT", 36, 36, [](cairo_t* cr) { geoBody(cr, 36, 0, -1); });
  singleImage(out, "GEO_WEAK", 36, 36, [](cairo_t* cr) { geoBody(cr, 36, 1, -1); });
  singleImage(out, "GEO_DEAD", 36, 36, [](cairo_t* cr) { geoBody(cr, 36, 2, -1); });
  {
    Sheet s("GEO_ATTACK", 2, 1, 36, 36);
    s.drawFrames(2, [](cairo_t* cr, int f) { geoBody(cr, 36, 0, f); });
    s.save(out);
  }

  singleImage(out, "QUAD_DEFAULT", 54, 54, [](cairo_t* cr) { quad(cr, 54, 0); });
  singleImage(out, "QUAD_WEAK", 54, 54, [](cairo_t* cr) { quad(cr, 54, 1); });
  // Dead plates reach 16 px from centre plus up to about 12.7 for a tilted corner, about 28.7 px.
  // That is past a 54 px image's 27 px half-width, hence 64.
  singleImage(out, "QUAD_DEAD", 64, 64, [](cairo_t* cr) { quad(cr, 64, 2); });
  singleImage(out, "QUAD_ATTACK", 54, 54, [](cairo_t* cr) { quad(cr, 54, 3); });

  singleImage(out, "TROLL", 36, 36, [](cairo_t* cr) { drawTrollPicture(cr, 36, false); });

  singleImage(out, "BOSS_DEFAULT", 120, 120, [](cairo_t* cr) { boss(cr, 120, 0, 0); });
  {
    Sheet s("BOSS_SPECIAL", 2, 2, 120, 120);
    s.drawFrames(3, [](cairo_t* cr, int f) { boss(cr, 120, 1, f); });
    s.save(out);
  }
  singleImage(out, "BOSS_BASE", 150, 150, [](cairo_t* cr) { boss(cr, 150, 2, 0); });
  singleImage(out, "BOSS_ATTACK", 120, 120, [](cairo_t* cr) { boss(cr, 120, 3, 0); });

  singleImage(out, "BOSS2_DEFAULT", 110, 110, [](cairo_t* cr) { boss2(cr, 110, 0, 0); });
  singleImage(out, "BOSS2_ATTACK", 110, 110, [](cairo_t* cr) { boss2(cr, 110, 1, 0); });
  {
    Sheet s("BOSS2_SPECIAL", 2, 1, 110, 110);
    s.drawFrames(2, [](cairo_t* cr, int f) { boss2(cr, 110, 2, f); });
    s.save(out);
  }
}

// The flip is about x = w / 2: translate by the pixel width, then negate x. It comes before the w
// / 36 scale, so the rest draws in a 36-unit box.
void drawTrollPicture(cairo_t* cr, double w, bool mirrored) {
  cairo_save(cr);
  if (mirrored) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_scale(cr, w / 36, w / 36);
  // A stone troll's head: pointed ears, a heavy brow over small red eyes, a
  // lumpy nose and tusks jutting from an underbite. The pupils look toward +x,
  // the way it moves.
  const Rgb skin = pal::troll;
  for (int side = -1; side <= 1; side += 2) {  // ears behind the head
    // Ear bases are at x 7 and 29, with tips at (0.5, 5) and (34.5, 6.5). The ears are drawn
    // before the head, which is painted over them.
    const double bx = 18 + side * 11;
    cairo_move_to(cr, bx, 11);
    cairo_line_to(cr, 18 + side * (side > 0 ? 16.5 : 17.5), side > 0 ? 6.5 : 5);
    cairo_line_to(cr, bx + side * 1.5, 17);
    cairo_close_path(cr);
    fillStroke(cr, skin.darker(0.15), pal::ink, 1.3);
  }
  // Head: narrow crown, broad jaw.
  cairo_move_to(cr, 10, 9);
  cairo_curve_to(cr, 13, 3, 23, 3, 26, 9);
  cairo_curve_to(cr, 31, 14, 33, 22, 31, 28);
  cairo_curve_to(cr, 28, 34, 8, 34, 5, 28);
  cairo_curve_to(cr, 3, 22, 5, 14, 10, 9);
  cairo_close_path(cr);
  // The gradient spans y 3 to 34, the head's top and bottom.
  linearFillStroke(cr, 0, 3, skin.lighter(0.25), 0, 34, skin.darker(0.35), pal::ink, 1.6);
  // Warts
  fillCircle(cr, 9, 21, 1.1, skin.darker(0.3));
  fillCircle(cr, 27.5, 11, 0.9, skin.darker(0.3));
  // Brow ridge
  cairo_move_to(cr, 8, 14.5);
  cairo_curve_to(cr, 12, 10.5, 16, 11, 18, 13.5);
  cairo_curve_to(cr, 20, 11, 25, 10.5, 29, 14);
  cairo_line_to(cr, 28, 15.5);
  cairo_curve_to(cr, 24, 13.5, 20.5, 14, 18, 16);
  cairo_curve_to(cr, 15.5, 14, 12, 13.5, 9, 16);
  cairo_close_path(cr);
  fillStroke(cr, skin.darker(0.45), pal::ink, 0.9);
  // Small glowing eyes under the brow
  for (double ex : {13.2, 23.2}) {
    fillCircle(cr, ex, 17.2, 2.0, Rgb(1.0, 0.85, 0.3));
    fillCircle(cr, ex + 0.7, 17.4, 1.1, pal::danger.darker(0.2));
  }
  // Nose
  cairo_move_to(cr, 16.5, 16.5);
  // Left open at the top: filling closes it implicitly, stroking does not.
  cairo_curve_to(cr, 14.5, 21, 15, 24, 18.5, 24);
  cairo_curve_to(cr, 22, 24, 22, 21, 20, 16.5);
  fillStroke(cr, skin.darker(0.1), pal::ink, 1.1);
  // Underbite: a wide dark mouth, the lower lip over it, two tusks.
  cairo_move_to(cr, 9.5, 26);
  cairo_curve_to(cr, 14, 28.5, 23, 28.5, 27.5, 26);
  cairo_curve_to(cr, 24, 31.5, 13, 31.5, 9.5, 26);
  cairo_close_path(cr);
  fillStroke(cr, Rgb(0.25, 0.05, 0.08), pal::ink, 1.1);
  for (double tx : {12.5, 24.0}) {
    cairo_move_to(cr, tx - 1.6, 29.5);
    // Tusks rise from y 29.5 to 23 with tips leaning 0.6 outward, to 11.9 and 24.6; they are drawn
    // after the mouth so they overlap it.
    cairo_line_to(cr, tx + (tx < 18 ? -0.6 : 0.6), 23.0);
    cairo_line_to(cr, tx + 1.6, 29.5);
    cairo_close_path(cr);
    fillStroke(cr, pal::cream, pal::ink, 0.9);
  }
  cairo_restore(cr);
}

void drawNandPicture(cairo_t* cr, double w, bool mirrored) {
  cairo_save(cr);
  if (mirrored) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  // Same flip as the troll; the gate is w - 1 across at the centre, with no glow.
  drawGate(cr, w / 2, w / 2, w - 1, Gate::Nand, pal::nandGate, 0);
  cairo_restore(cr);
}

}  // namespace resgen
