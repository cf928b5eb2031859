// Projectiles, bombs and pick-ups: bright shapes readable at a glance.
#include <cmath>
#include <string>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {

// A glowing ball centred at (c, c): glow out to r, a lighter core of 0.5 r and a white centre of
// 0.3 r. The image must be at least 2c square; BOSSLASER uses c = 35 and r = 34.
void orb(cairo_t* cr, double c, double r, const Rgb& color) {
  glow(cr, c, c, r, color.withAlpha(0.9));
  fillCircle(cr, c, c, r * 0.5, color.lighter(0.3));
  fillCircle(cr, c, c, r * 0.3, pal::white);
}

// A paint blob: a ring of lobes around a core, with drips.
void splat(cairo_t* cr, double c, double r, const Rgb& color, unsigned seed, double alpha) {
  Rng rng(seed);
  const int lobes = 11;
  cairo_new_path(cr);
  // The loop runs lobes + 1 = 12 times. Pass 0 only sets the start; passes 1 to 11 each add one
  // curved lobe, the last ending at angle 2π with a new random radius. close_path then joins it to
  // the start.
  for (int i = 0; i <= lobes; ++i) {
    const double a = i * 2 * M_PI / lobes;
    const double rr = r * rng.range(0.62, 0.9);
    const double x = c + rr * std::cos(a), y = c + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else {
      // The control points lie at the mid-angle between two points, ±0.15 radians, and 0.85 to 1.0
      // r out, while the points themselves are 0.62 to 0.9 r out. That makes each curve bulge
      // outward into a lobe.
      const double am = a - M_PI / lobes;
      const double out = r * rng.range(0.85, 1.0);
      cairo_curve_to(cr, c + out * std::cos(am - 0.15), c + out * std::sin(am - 0.15),
                     c + out * std::cos(am + 0.15), c + out * std::sin(am + 0.15), x, y);
    }
  }
  cairo_close_path(cr);
  setColor(cr, color.withAlpha(alpha));
  cairo_fill_preserve(cr);
  setColor(cr, color.darker(0.4).withAlpha(alpha));
  // The outline is 4% of r, but never under 1.5. For level 1 (size 80) r is 38 and the width 1.52.
  cairo_set_line_width(cr, std::max(1.5, r * 0.04));
  cairo_stroke(cr);
  // Seven drops near the rim, 0.95 to 1.0 r from the centre and 5 to 10% of r across. They draw
  // from the same Rng, so they too follow the seed.
  for (int i = 0; i < 7; ++i) {
    const double a = rng.range(0, 2 * M_PI), d = r * rng.range(0.95, 1.0);
    fillCircle(cr, c + d * std::cos(a), c + d * std::sin(a), r * rng.range(0.05, 0.1),
               color.withAlpha(alpha));
  }
  fillCircle(cr, c - r * 0.2, c - r * 0.25, r * 0.18, color.lighter(0.5).withAlpha(alpha * 0.8));
}

// A teardrop flame in an s-by-s cell, from 0.06 s to 0.94 s, with the digit set at y = 0.8 s. hot
// swaps the orange colours for blue-white ones.
void flame(cairo_t* cr, double s, const char* digit, bool hot) {
  const double c = s / 2;
  glow(cr, c, c, c, hot ? Rgb(0.6, 0.8, 1, 0.6) : Rgb(1, 0.5, 0.1, 0.6));
  cairo_move_to(cr, c, s * 0.06);
  cairo_curve_to(cr, c + s * 0.35, s * 0.35, c + s * 0.42, s * 0.75, c, s * 0.94);
  cairo_curve_to(cr, c - s * 0.42, s * 0.75, c - s * 0.35, s * 0.35, c, s * 0.06);
  cairo_close_path(cr);
  linearFillStroke(cr, 0, 0, hot ? Rgb(1, 1, 1) : Rgb(1, 0.95, 0.4), 0, s,
                   hot ? Rgb(0.3, 0.6, 1) : Rgb(1, 0.3, 0.05),
                   hot ? Rgb(0.1, 0.2, 0.6) : Rgb(0.6, 0.1, 0.0), s * 0.06);
  TextStyle st;
  st.face = Face::MonoBold;
  st.size = s * 0.55;
  st.fill = hot ? Rgb(0.1, 0.15, 0.5) : Rgb(0.55, 0.08, 0.0);
  drawText(cr, digit, c, s * 0.8, st);
}

// The fuse and spark are drawn before the ball. The fuse starts at (x + 0.5 r, y - 0.8 r), about
// 0.94 r from the centre, so the ball covers its base.
void bombBall(cairo_t* cr, double x, double y, double r) {
  cairo_move_to(cr, x + r * 0.5, y - r * 0.8);
  cairo_curve_to(cr, x + r * 0.8, y - r * 1.4, x + r * 1.3, y - r * 1.1, x + r * 1.3, y - r * 1.5);
  setColor(cr, Rgb(0.55, 0.4, 0.25));
  cairo_set_line_width(cr, r * 0.2);
  cairo_stroke(cr);
  starPath(cr, x + r * 1.3, y - r * 1.55, r * 0.45, r * 0.18, 5, 0.3);
  fillStroke(cr, pal::gold, pal::gold, 0);
  circlePath(cr, x, y, r);
  radialFillInkStroke(cr, x - r * 0.4, y - r * 0.4, r * 0.1, Rgb(0.5, 0.5, 0.6), x, y, r,
                      Rgb(0.08, 0.08, 0.12), std::max(1.0, r * 0.12));
}

}  // namespace

// Writes the projectile and pick-up images to out. The PR and BI entries are sheets with two
// frames; the rest are single images.
void generateShotSheets(Output& out) {
  // Ul-Dra's overclock field: a glowing clock-gear around the player.
  singleImage(out, "CS_BOMB", 700, 700, [](cairo_t* cr) {
    const double c = 350;
    // Alpha rises from 0.15 at the centre to 0.35 at 0.8 of the radius and 0.7 at the edge, so the
    // field reads mostly as a rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, 345);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.7, 0.2, 0.15);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 1, 0.5, 0.1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.35, 0.05, 0.7);
    cairo_set_source(cr, g);
    circlePath(cr, c, c, 345);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    ringCircle(cr, c, c, 338, Rgb(1, 0.85, 0.3), 10);
    // Sixty ticks, one every 6°, running out to 328 just inside the 338 ring. Every fifth tick
    // starts at 290 instead of 310, so it is longer.
    for (int i = 0; i < 60; ++i) {
      const double a = i * M_PI / 30, r0 = i % 5 == 0 ? 290 : 310;
      cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
      cairo_line_to(cr, c + 328 * std::cos(a), c + 328 * std::sin(a));
    }
    setColor(cr, Rgb(1, 0.9, 0.5, 0.9));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    TextStyle st;
    st.face = Face::MonoBold;
    st.size = 22;
    st.fill = Rgb(1, 0.95, 0.7, 0.8);
    // Twenty-four digits on a circle of radius 260, each rotated by a + π/2 so it follows the
    // circle. Since 7 mod 3 is 1, i * 7 % 3 equals i % 3: i = 0, 3, 6, … give "0" and the rest
    // give "1".
    for (int i = 0; i < 24; ++i) {
      const double a = i * M_PI / 12;
      cairo_save(cr);
      cairo_translate(cr, c + 260 * std::cos(a), c + 260 * std::sin(a));
      cairo_rotate(cr, a + M_PI / 2);
      drawText(cr, (i * 7 % 3) ? "1" : "0", 0, 8, st);
      cairo_restore(cr);
    }
  });

  // Zub-Arkwel's unit circle shield.
  singleImage(out, "MATH_BOMB", 230, 230, [](cairo_t* cr) {
    const double c = 115;
    glow(cr, c, c, 114, Rgb(0.3, 0.6, 1, 0.5));
    circlePath(cr, c, c, 100);
    setColor(cr, Rgb(0.4, 0.7, 1, 0.25));
    cairo_fill(cr);
    ringCircle(cr, c, c, 100, Rgb(0.75, 0.9, 1), 5);
    cairo_move_to(cr, c - 108, c);
    cairo_line_to(cr, c + 108, c);
    cairo_move_to(cr, c, c - 108);
    cairo_line_to(cr, c, c + 108);
    setColor(cr, Rgb(0.85, 0.95, 1, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      cairo_move_to(cr, c + 92 * std::cos(a), c + 92 * std::sin(a));
      cairo_line_to(cr, c + 100 * std::cos(a), c + 100 * std::sin(a));
    }
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // At -π/3 the point is (c + 50, c - 86.6), up and to the right in image coordinates. The
    // radius and the drop to the horizontal axis form the triangle's two sides, which the sin and
    // cos labels mark.
    const double a = -M_PI / 3;
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + 100 * std::cos(a), c + 100 * std::sin(a));
    cairo_line_to(cr, c + 100 * std::cos(a), c);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle st;
    st.face = Face::SerifBoldItalic;
    st.size = 20;
    st.fill = pal::white;
    st.outline = Rgb(0.1, 0.2, 0.5);
    st.outlineWidth = 2;
    drawText(cr, "sin", c + 70, c - 40, st);
    drawText(cr, "cos", c + 25, c + 24, st);
  });

  // r sits just under c, so the glow fits inside the square image.
  singleImage(out, "BOSSLASER", 70, 70, [](cairo_t* cr) { orb(cr, 35, 34, Rgb(1, 0.25, 0.75)); });
  singleImage(out, "TROLLLASER", 28, 28, [](cairo_t* cr) { orb(cr, 14, 13.5, Rgb(0.5, 1, 0.3)); });
  singleImage(out, "ZAP", 10, 10, [](cairo_t* cr) {
    starPath(cr, 5, 5, 5, 2, 4, 0.4);
    fillStroke(cr, pal::zap, pal::white, 0);
    fillCircle(cr, 5, 5, 1.6, pal::white);
  });
  singleImage(out, "SQUAREBULLET", 12, 12, [](cairo_t* cr) {
    roundRect(cr, 1, 1, 10, 10, 2);
    fillStroke(cr, pal::danger, pal::ink, 1.2);
    cairo_rectangle(cr, 4, 4, 4, 4);
    setColor(cr, Rgb(1, 0.85, 0.8));
    cairo_fill(cr);
  });
  // The shaft is stroked twice, thick ink and then a thin light line over it, giving an outlined
  // line; the head is a triangle from x 15 to 23.5.
  singleImage(out, "VECTOR", 24, 8, [](cairo_t* cr) {
    cairo_move_to(cr, 1, 4);
    cairo_line_to(cr, 17, 4);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 1, 4);
    cairo_line_to(cr, 17, 4);
    setColor(cr, Rgb(0.75, 0.92, 1));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 23.5, 4);
    cairo_line_to(cr, 15, 0.5);
    cairo_line_to(cr, 15, 7.5);
    cairo_close_path(cr);
    fillStroke(cr, pal::zub.lighter(0.3), pal::ink, 1);
  });

  // Tor-Vin's pellets: a flying blob (frame 0) and its splat (frame 1).
  const Rgb paints[] = {Rgb(1, 0.3, 0.6), Rgb(1, 0.6, 0.15), Rgb(0.25, 0.8, 1), Rgb(0.45, 0.95, 0.3),
                        Rgb(0.85, 0.35, 1)};
  // Levels 1 to 5 give cells of 80 to 240, each with its own colour from paints[level - 1].
  for (int level = 1; level <= 5; ++level) {
    const int size = 40 + 40 * level;
    const Rgb color = paints[level - 1];
    Sheet s("PR_LEVEL" + std::to_string(level), 2, 1, size, size);
    s.drawFrames(2, [&](cairo_t* cr, int f) {
      const double c = size / 2.0;
      if (f == 0) {
        // The flying blob's radius grows from 8 at level 1 to 16 at level 5, with a glow twice as
        // wide.
        const double r = 6 + level * 2;
        glow(cr, c, c, r * 2, color.withAlpha(0.6));
        circlePath(cr, c, c, r);
        fillStroke(cr, color, pal::ink, 1.8);
        fillCircle(cr, c - r * 0.35, c - r * 0.35, r * 0.3, pal::white.withAlpha(0.8));
      } else {
        // Seed level * 13 gives each level its own splat shape; radius 0.95 c nearly fills the
        // cell.
        splat(cr, c, c * 0.95, color, unsigned(level * 13), 0.9);
        // Level 5 adds four smaller splats in the first four colours with seeds 70 to 73. The same
        // offset value is passed as both coordinates, so their centres lie along the cell's
        // diagonal.
        if (level == 5)
          for (int k = 0; k < 4; ++k)
            splat(cr, c + c * 0.35 * std::cos(k * 1.7), c * 0.3, paints[k], unsigned(70 + k), 0.8);
      }
    });
    s.save(out);
  }

  // Ul-Dra's binary flames: a 0 and a 1; level 2 burns blue-hot.
  {
    Sheet s("BI_LEVEL1", 2, 1, 16, 16);
    // Frame 0 shows "0" and frame 1 shows "1".
    s.drawFrames(2, [](cairo_t* cr, int f) { flame(cr, 16, f ? "1" : "0", false); });
    s.save(out);
  }
  {
    Sheet s("BI_LEVEL2", 2, 1, 24, 24);
    s.drawFrames(2, [](cairo_t* cr, int f) { flame(cr, 24, f ? "1" : "0", true); });
    s.save(out);
  }

  singleImage(out, "HEALTHPACK", 28, 28, [](cairo_t* cr) {
    glow(cr, 14, 14, 14, pal::health.withAlpha(0.7));
    roundRect(cr, 3, 3, 22, 22, 5);
    fillStroke(cr, pal::white, pal::ink, 1.8);
    // Two 6-wide, 15-long bars centred on (14, 14) make the cross.
    cairo_rectangle(cr, 11, 6.5, 6, 15);
    cairo_rectangle(cr, 6.5, 11, 15, 6);
    setColor(cr, pal::danger);
    cairo_fill(cr);
  });
  singleImage(out, "BOMBS", 50, 50, [](cairo_t* cr) {
    glow(cr, 25, 25, 25, pal::bomb.withAlpha(0.7));
    roundRect(cr, 4, 8, 42, 38, 9);
    fillStroke(cr, pal::bomb, pal::ink, 2);
    // Three bombs, two below and one raised between them, all inside the rounded box.
    bombBall(cr, 16, 32, 8);
    bombBall(cr, 33, 32, 8);
    bombBall(cr, 24.5, 22, 7);
  });
}

}  // namespace resgen
