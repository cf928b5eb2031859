/*
 * Draws the three heroes as shaded round bodies with faces, headgear and weapon emblems, with
 * every measure scaled from the body radius r and y growing down. drawHero paints from back to
 * front: back headgear, the side emblem, body, eyes, brows, glasses, mouth, freckles, front
 * headgear, then the front emblem. Each later layer covers the earlier ones. The pose chooses
 * between the side and front face layouts and adds the hurt or firing look. heroColor supplies the
 * body colour.
 */
#include "tools/resgen/Heroes.h"

#include <cmath>

#include "tools/resgen/Draw.h"

namespace resgen {

// The switch covers every Hero; the trailing return handles values outside the enum.
Rgb heroColor(Hero hero) {
  switch (hero) {
    case Hero::Uldra: return pal::uldra;
    case Hero::Zub: return pal::zub;
    case Hero::Torvin: return pal::torvin;
  }
  return pal::uldra;
}

namespace {

// Builds a tongue shape whose base is w wide at baseY and whose tip sits h above it, shifted
// sideways by lean. It is a sub-path, so several tongues can share one path.
void flameTongue(cairo_t* cr, double x, double baseY, double w, double h, double lean) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - w / 2, baseY);
  cairo_curve_to(cr, x - w / 2, baseY - h * 0.5, x + lean - w * 0.2, baseY - h * 0.7, x + lean,
                 baseY - h);
  cairo_curve_to(cr, x + lean + w * 0.1, baseY - h * 0.6, x + w / 2, baseY - h * 0.4, x + w / 2,
                 baseY);
  cairo_close_path(cr);
}

// Only Ul-Dra has back headgear. Its three tongues are stroked at twice the line width and then
// filled over, so only the outer half of the rim shows. The path is copied because the stroke
// consumes it.
void headgearBack(cairo_t* cr, double cx, double cy, double r, Hero hero) {
  const double lw = std::max(1.2, r * 0.07);
  if (hero == Hero::Uldra) {
    // Flame hair rising from the crown.
    cairo_save(cr);
    for (int i = -1; i <= 1; ++i) {
      flameTongue(cr, cx + i * r * 0.38, cy - r * 0.7, r * 0.5, r * (i == 0 ? 0.75 : 0.55),
                  i * r * 0.12 + r * 0.05);
    }
    cairo_path_t* p = cairo_copy_path(cr);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
    // The gradient spans the middle tongue: its tip is at cy − 0.7r − 0.75r = cy − 1.45r, and its
    // base is at cy − 0.7r.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r * 1.45, 0, cy - r * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.35, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
}

// Only Zub and Torvin draw front headgear. It is painted after the face, so it covers the top of
// the body outline.
void headgearFront(cairo_t* cr, double cx, double cy, double r, Hero hero) {
  const double lw = std::max(1.2, r * 0.07);
  if (hero == Hero::Zub) {
    // Pointed hat with a star.
    const double brimY = cy - r * 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.85, brimY);
    cairo_curve_to(cr, cx - r * 0.3, brimY - r * 0.25, cx + r * 0.0, brimY - r * 0.6,
                   cx + r * 0.25, cy - r * 1.38);
    cairo_curve_to(cr, cx + r * 0.35, brimY - r * 0.5, cx + r * 0.55, brimY - r * 0.2,
                   cx + r * 0.85, brimY);
    cairo_close_path(cr);
    fillStroke(cr, Rgb(0.16, 0.22, 0.55), pal::ink, lw);
    starPath(cr, cx + r * 0.12, brimY - r * 0.32, r * 0.17, r * 0.07, 5, 0.2);
    // A line width of 0 makes fillStroke fill only, so the star has no outline.
    fillStroke(cr, pal::gold, pal::gold, 0);
    roundRect(cr, cx - r * 0.9, brimY - r * 0.08, r * 1.8, r * 0.18, r * 0.09);
    fillStroke(cr, Rgb(0.25, 0.32, 0.70), pal::ink, lw * 0.8);
  } else if (hero == Hero::Torvin) {
    // A tilted beret with a stalk, and paint freckles.
    cairo_save(cr);
    // The transform applies only while the path is being built. After the restore the path keeps
    // its flattened, tilted shape, but the fill and stroke use the normal matrix, so the outline
    // is not squashed.
    cairo_translate(cr, cx - r * 0.1, cy - r * 0.72);
    cairo_rotate(cr, -0.18);
    cairo_scale(cr, 1.0, 0.42);
    circlePath(cr, 0, 0, r * 0.85);
    cairo_restore(cr);
    fillStroke(cr, Rgb(0.20, 0.12, 0.30), pal::ink, lw);
    cairo_move_to(cr, cx - r * 0.05, cy - r * 1.05);
    cairo_line_to(cr, cx + r * 0.05, cy - r * 1.25);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 1.4);
    cairo_stroke(cr);
  }
}

void body(cairo_t* cr, double cx, double cy, double r, const Rgb& c, bool hurt) {
  const double lw = std::max(1.5, r * 0.08);
  // A hurt body is mixed 45% toward white. The radial highlight is offset up and to the left of
  // the centre.
  const Rgb base = hurt ? c.mix(pal::white, 0.45) : c;
  circlePath(cr, cx, cy, r);
  cairo_pattern_t* g =
      cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
  const Rgb hi = base.lighter(0.45), lo = base.darker(0.35);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.6, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
}

void eye(cairo_t* cr, double x, double y, double er, double lookX, double lookY, bool closed) {
  const double lw = std::max(1.0, er * 0.22);
  // A closed eye is a lid curve bowing downward, with no fill.
  if (closed) {
    cairo_move_to(cr, x - er, y);
    cairo_curve_to(cr, x - er * 0.5, y + er * 0.6, x + er * 0.5, y + er * 0.6, x + er, y);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 1.3);
    cairo_stroke(cr);
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The open eye is an ellipse 0.85 wide and 1.1 tall, built under the scaled matrix and stroked
  // after the restore. The pupil shifts toward the look direction.
  cairo_scale(cr, 0.85, 1.1);
  circlePath(cr, 0, 0, er);
  cairo_restore(cr);
  fillStroke(cr, pal::white, pal::ink, lw);
  fillCircle(cr, x + lookX * er * 0.35, y + lookY * er * 0.3, er * 0.52, pal::ink);
  fillCircle(cr, x + lookX * er * 0.35 - er * 0.18, y - er * 0.22, er * 0.16, pal::white);
}

void hurtEye(cairo_t* cr, double x, double y, double er, bool left) {
  // Draws a chevron whose tip points toward the face's middle: the left eye's points right and the
  // right eye's points left.
  const double s = left ? 1 : -1;
  cairo_move_to(cr, x - s * er, y - er * 0.7);
  cairo_line_to(cr, x + s * er * 0.6, y);
  cairo_line_to(cr, x - s * er, y + er * 0.7);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, std::max(1.2, er * 0.35));
  cairo_stroke(cr);
}

}  // namespace

// r is the emblem's size. Each hero's case paints its glow first and then its shapes on top.
void drawWeaponEmblem(cairo_t* cr, double cx, double cy, double r, Hero hero) {
  const double lw = std::max(1.0, r * 0.12);
  switch (hero) {
    case Hero::Uldra: {
      glow(cr, cx, cy, r * 1.1, Rgb(1, 0.6, 0.1, 0.7));
      flameTongue(cr, cx, cy + r * 0.7, r * 1.0, r * 1.5, r * 0.15);
      fillStroke(cr, Rgb(1, 0.45, 0.08), pal::ink, lw);
      flameTongue(cr, cx, cy + r * 0.6, r * 0.5, r * 0.9, r * 0.08);
      fillStroke(cr, Rgb(1, 0.92, 0.4), pal::ink, 0);
      break;
    }
    case Hero::Zub: {
      glow(cr, cx, cy, r * 1.1, Rgb(0.4, 0.75, 1, 0.6));
      // Two arrows are tilted ±0.35 rad. Each shaft is drawn twice, first a wide ink line and then
      // a narrow light line over it, which gives it an outline.
      for (int i = -1; i <= 1; i += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * 0.35);
        cairo_move_to(cr, -r * 0.9, 0);
        cairo_line_to(cr, r * 0.6, 0);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, lw * 2.2);
        cairo_stroke(cr);
        cairo_move_to(cr, -r * 0.9, 0);
        cairo_line_to(cr, r * 0.6, 0);
        setColor(cr, Rgb(0.75, 0.92, 1));
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        cairo_move_to(cr, r * 0.95, 0);
        cairo_line_to(cr, r * 0.45, -r * 0.3);
        cairo_line_to(cr, r * 0.45, r * 0.3);
        cairo_close_path(cr);
        fillStroke(cr, Rgb(0.75, 0.92, 1), pal::ink, lw * 0.7);
        cairo_restore(cr);
      }
      break;
    }
    case Hero::Torvin: {
      const Rgb paints[] = {Rgb(1, 0.3, 0.5), Rgb(1, 0.85, 0.2), Rgb(0.3, 0.8, 1),
                            Rgb(0.5, 1, 0.4)};
      for (int i = 0; i < 4; ++i) {
        // Four paint blobs sit 90° apart, turned by 0.4 rad, at distance 0.45r with radius 0.42r,
        // so neighbours overlap. A white centre of radius 0.35r is drawn over them.
        const double a = i * M_PI / 2 + 0.4, d = r * 0.45;
        circlePath(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * 0.42);
        fillStroke(cr, paints[i], pal::ink, lw * 0.6);
      }
      circlePath(cr, cx, cy, r * 0.35);
      fillStroke(cr, pal::white, pal::ink, lw * 0.6);
      break;
    }
  }
}

void drawHero(cairo_t* cr, double cx, double cy, double r, Hero hero, Pose pose) {
  const Rgb c = heroColor(hero);
  // Rest, Fire, Hurt and SideBlink use the side layout; every other pose faces front. In side
  // poses the emblem is drawn before the body, so the body covers its inner part.
  const bool side = pose == Pose::Rest || pose == Pose::Fire || pose == Pose::Hurt ||
                    pose == Pose::SideBlink;
  const bool hurt = pose == Pose::Hurt;
  const bool firing = pose == Pose::Fire || pose == Pose::FrontFire;
  const double lw = std::max(1.2, r * 0.07);

  headgearBack(cr, cx, cy, r, hero);
  if (firing && side) drawWeaponEmblem(cr, cx + r * 0.98, cy + r * 0.15, r * 0.3, hero);
  body(cr, cx, cy, r, c, hurt);

  // Face: in side poses it sits toward +x.
  const double fx = side ? cx + r * 0.4 : cx;
  const double eyeY = cy - r * 0.12;
  // In side poses the eyes are closer together. For example, with r = 40 the face sits at cx + 16,
  // gap is 18.4, and the eyes fall at cx + 6.8 and cx + 25.2.
  const double gap = side ? r * 0.46 : r * 0.62;
  const double er = r * (side ? 0.2 : 0.22);
  const double lookX = side ? 1.0 : 0.0;
  const bool blinkAll = pose == Pose::FrontBlink || pose == Pose::SideBlink;

  if (hurt) {
    hurtEye(cr, fx - gap / 2, eyeY, er, true);
    hurtEye(cr, fx + gap / 2, eyeY, er, false);
  } else {
    eye(cr, fx - gap / 2, eyeY, er, lookX, 0, blinkAll);
    // For FrontWink only the right eye closes.
    eye(cr, fx + gap / 2, eyeY, er, lookX, 0, blinkAll || pose == Pose::FrontWink);
  }

  // Brows: Ul-Dra's are heavy, everyone frowns when firing.
  if (hero == Hero::Uldra || firing) {
    for (int s = -1; s <= 1; s += 2) {
      const double bx = fx + s * gap / 2;
      const double tilt = firing ? 0.35 : 0.12;
      // Left brows (s = −1) run down toward the nose and right brows run down toward it from the
      // other side, so the inner ends are lower and the brows frown. Firing tilts them 0.35·er
      // instead of 0.12·er.
      cairo_move_to(cr, bx - er * 1.1, eyeY - er * 1.45 + s * tilt * er);
      cairo_line_to(cr, bx + er * 1.1, eyeY - er * 1.45 - s * tilt * er);
      setColor(cr, pal::ink);
      cairo_set_line_width(cr, std::max(1.2, r * (hero == Hero::Uldra ? 0.12 : 0.08)));
      cairo_stroke(cr);
    }
  }
  // Zub-Arkwel's round glasses.
  if (hero == Hero::Zub && !hurt) {
    // The rings have radius 1.35·er. In side poses they overlap: rings of 0.27r sit at ±0.23r, so
    // the bridge is a short stroke from fx + 0.04r back to fx − 0.04r.
    for (int s = -1; s <= 1; s += 2) ringCircle(cr, fx + s * gap / 2, eyeY, er * 1.35, pal::ink, lw * 0.8);
    cairo_move_to(cr, fx - gap / 2 + er * 1.35, eyeY);
    cairo_line_to(cr, fx + gap / 2 - er * 1.35, eyeY);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 0.8);
    cairo_stroke(cr);
  }

  // Mouth
  const double my = cy + r * 0.38;
  const double mw = r * (side ? 0.45 : 0.6);
  // The colour and width set here serve the hurt and smiling mouths; the firing branch sets its
  // own through fillStroke.
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, std::max(1.2, r * 0.09));
  if (firing) {
    cairo_save(cr);
    // The open mouth is a circle of 0.22r squashed to 0.75 of its height. In side poses it is
    // nudged 0.05r toward +x.
    cairo_translate(cr, fx + (side ? r * 0.05 : 0), my);
    cairo_scale(cr, 1.0, 0.75);
    circlePath(cr, 0, 0, r * 0.22);
    cairo_restore(cr);
    fillStroke(cr, Rgb(0.45, 0.05, 0.1), pal::ink, lw * 0.8);
  } else if (hurt) {
    cairo_move_to(cr, fx - mw / 2, my);
    // The zigzag has four segments: odd points rise 0.08r and even points drop 0.04r below the
    // mouth line.
    for (int i = 1; i <= 4; ++i)
      cairo_line_to(cr, fx - mw / 2 + mw * i / 4, my + ((i % 2) ? -r * 0.08 : r * 0.04));
    cairo_stroke(cr);
  } else {
    // Because y grows down, control points 0.16r below the ends make the curve a smile.
    cairo_move_to(cr, fx - mw / 2, my - r * 0.06);
    cairo_curve_to(cr, fx - mw / 4, my + r * 0.16, fx + mw / 4, my + r * 0.16, fx + mw / 2,
                   my - r * 0.06);
    cairo_stroke(cr);
  }
  // Tor-Vin's paint freckles.
  if (hero == Hero::Torvin) {
    const Rgb dots[] = {Rgb(1, 0.85, 0.2), Rgb(0.3, 0.85, 1), Rgb(0.5, 1, 0.4)};
    // The three freckles step diagonally down and to the right from the outer side of the left
    // eye.
    for (int i = 0; i < 3; ++i)
      fillCircle(cr, fx - gap * 0.75 + i * r * 0.07, my - r * 0.1 + i * r * 0.08, r * 0.06,
                 dots[i]);
  }
  headgearFront(cr, cx, cy, r, hero);
  // The front emblem is drawn last so it stays on top of the face.
  if (firing && !side) drawWeaponEmblem(cr, cx + r * 0.95, cy + r * 0.55, r * 0.4, hero);
}

}  // namespace resgen
