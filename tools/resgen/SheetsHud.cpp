// HUD pieces: player panels and bars, the boss warning, the cursor, the
// volume bar, enemy and boss health bars, tutorial pads, the achievement box,
// the highlight ring and the speech bubble.
#include <cmath>
#include <string>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {

void heart(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y + s * 0.8);
  cairo_curve_to(cr, x - s * 1.2, y, x - s * 0.6, y - s * 1.0, x, y - s * 0.35);
  cairo_curve_to(cr, x + s * 0.6, y - s * 1.0, x + s * 1.2, y, x, y + s * 0.8);
  cairo_close_path(cr);
}

void barFill(cairo_t* cr, double w, double h, const Rgb& c) {
  roundRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2.5);
  linearFillStroke(cr, 0, 0, c.lighter(0.35), 0, h, c.darker(0.3), c.darker(0.55), 1);
  if (h >= 6) {
    roundRect(cr, 3, 2, w - 6, h * 0.3, h * 0.15);
    setColor(cr, Rgb(1, 1, 1, 0.35));
    cairo_fill(cr);
  }
}

void pad(cairo_t* cr, int state, const std::string& label, const Rgb& c) {
  // 36 x 34: 0 waiting, 1 stood on, 2 done. The players' pads are the
  // tutorial's "green boxes".
  const Rgb edge = state == 2 ? pal::gold : state == 1 ? c.lighter(0.4) : c;
  if (state >= 1) glow(cr, 18, 17, 18, edge.withAlpha(0.6));
  roundRect(cr, 3, 3, 30, 28, 5);
  setColor(cr, (state == 2 ? pal::gold.darker(0.45) : c.darker(state == 1 ? 0.3 : 0.6)).withAlpha(0.85));
  cairo_fill_preserve(cr);
  setColor(cr, edge);
  cairo_set_line_width(cr, state == 1 ? 3 : 2);
  cairo_set_dash(cr, nullptr, 0, 0);
  if (state == 0) {
    const double dash[] = {4, 2.5};
    cairo_set_dash(cr, dash, 2, 0);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  if (state == 2) {
    cairo_move_to(cr, 10, 17);
    cairo_line_to(cr, 16, 23);
    cairo_line_to(cr, 26, 10);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    return;
  }
  TextStyle st;
  st.size = label.size() > 2 ? 10 : 13;
  st.fill = pal::white;
  st.outlineWidth = 1.2;
  drawText(cr, label, 18, 22, st);
}

// Bubble with a tail toward the speaker: frame 0 down-left, 1 down-right,
// 2 up-left, 3 up-right, 4 none. The bubble's centre sits 64 units from the
// speaker on both axes, and the game writes the line from (centre x - 30,
// centre y + 15) downward, so the body is wide to the right and high enough
// for three lines whichever side the tail is on.
constexpr int kBubbleW = 240, kBubbleH = 128;

void bubble(cairo_t* cr, int frame) {
  const double w = kBubbleW, h = kBubbleH;
  const double left = 62, right = w - 6, top = 24, bottom = 86;
  roundRect(cr, left, top, right - left, bottom - top, 20);
  if (frame != 4) {
    const bool tailDown = frame == 0 || frame == 1;
    const bool tailLeft = frame == 0 || frame == 2;
    // The speaker stands at (w/2 -+ 64, h/2 +- 64); the tip stops short of it.
    const double tipX = tailLeft ? w / 2 - 54 : w / 2 + 54;
    const double tipY = tailDown ? h - 5 : 5;
    const double bx = tailLeft ? left + 30 : right - 40;
    const double baseY = tailDown ? bottom - 2 : top + 2;
    cairo_move_to(cr, bx - 11, baseY);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, bx + 11, baseY);
    cairo_close_path(cr);
  }
  cairo_path_t* p = cairo_copy_path(cr);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_append_path(cr, p);
  cairo_path_destroy(p);
  setColor(cr, pal::paper);
  cairo_fill(cr);
}

}  // namespace

void generateHudSheets(Output& out) {
  // Player panel: portrait socket on the left, three bar troughs on the
  // right, and a light name tab along the top for the info text, which the
  // game tints with the hero's pure red, blue or green. The second player's
  // panel is the same picture mirrored, and its info text starts 42 units
  // outside the panel body, so the tab reaches out past the body on the
  // side toward the screen's centre; the picture is widened on both sides
  // to keep the body centred where the bars expect it.
  singleImage(out, "PLAYERBAR", 370, 170, [](cairo_t* cr) {
    cairo_translate(cr, 55, 0);
    roundRect(cr, 4, 8, 252, 150, 24);
    linearFillStroke(cr, 0, 8, pal::slate.withAlpha(0.92), 0, 158, pal::night.withAlpha(0.92),
                     pal::gold, 3);
    circlePath(cr, 55, 57, 36);
    fillStroke(cr, pal::night, pal::gold, 3);
    ringCircle(cr, 55, 57, 31, pal::steel.withAlpha(0.6), 1.5);
    const double ys[] = {73, 93, 113};
    for (double y : ys) {
      roundRect(cr, 109, y - 9, 128, 18, 7);
      fillStroke(cr, Rgb(0.03, 0.03, 0.07, 0.95), pal::steel, 1.5);
    }
    heart(cr, 98, 72, 6);
    fillStroke(cr, pal::danger, pal::ink, 1.2);
    starPath(cr, 98, 93, 7, 3, 5, 0);
    fillStroke(cr, pal::exp, pal::ink, 1.2);
    fillCircle(cr, 98, 115, 5.5, pal::ink);
    fillCircle(cr, 96.5, 113.5, 1.8, pal::steel);
    fillCircle(cr, 102, 109, 2, pal::bomb);
    // Rivets along the bottom
    for (int i = 0; i < 6; ++i) fillCircle(cr, 40 + i * 36, 146, 2.5, pal::gold.darker(0.3));
    // Name tab: the first player's text starts at 100 here, the second
    // player's (mirrored) ends at 302.
    roundRect(cr, 100, 15, 210, 31, 10);
    fillStroke(cr, pal::paper, pal::gold, 2.5);
  });
  singleImage(out, "HEALTH_BAR", 120, 16, [](cairo_t* cr) { barFill(cr, 120, 16, pal::health); });
  singleImage(out, "EXP_BAR", 120, 16, [](cairo_t* cr) { barFill(cr, 120, 16, pal::exp); });
  singleImage(out, "BOMBBAR", 120, 16, [](cairo_t* cr) { barFill(cr, 120, 16, pal::bomb); });

  singleImage(out, "WARNING", 256, 64, [](cairo_t* cr) {
    roundRect(cr, 2, 2, 252, 60, 8);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    cairo_save(cr);
    roundRect(cr, 2, 2, 252, 60, 8);
    cairo_clip(cr);
    for (int i = -4; i < 30; ++i) {
      cairo_move_to(cr, i * 18, 64);
      cairo_line_to(cr, i * 18 + 9, 64);
      cairo_line_to(cr, i * 18 + 9 + 64, 0);
      cairo_line_to(cr, i * 18 + 64, 0);
      cairo_close_path(cr);
    }
    setColor(cr, pal::ink);
    cairo_fill(cr);
    cairo_restore(cr);
    roundRect(cr, 14, 12, 228, 40, 6);
    fillStroke(cr, pal::ink, pal::danger, 2);
    TextStyle st;
    st.face = Face::SansCondensedBold;
    st.size = 30;
    st.fill = pal::danger.lighter(0.15);
    st.outline = pal::ink;
    drawText(cr, "WARNING!", 128, 43, st);
  });

  // Crosshair; its centre is the hot spot.
  singleImage(out, "MOUSECURSOR", 32, 32, [](cairo_t* cr) {
    for (int pass = 0; pass < 2; ++pass) {
      const Rgb c = pass ? pal::white : pal::ink;
      const double lw = pass ? 2 : 4;
      ringCircle(cr, 16, 16, 9, c, lw);
      for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_move_to(cr, 16 + 5 * std::cos(a), 16 + 5 * std::sin(a));
        cairo_line_to(cr, 16 + 14.5 * std::cos(a), 16 + 14.5 * std::sin(a));
      }
      setColor(cr, c);
      cairo_set_line_width(cr, lw);
      cairo_stroke(cr);
    }
    fillCircle(cr, 16, 16, 1.8, pal::danger);
  });

  singleImage(out, "SOUNDBARBOUND", 410, 30, [](cairo_t* cr) {
    roundRect(cr, 2, 2, 406, 26, 10);
    fillStroke(cr, Rgb(0.03, 0.03, 0.08, 0.85), pal::mist, 3);
  });
  singleImage(out, "SOUNDBAR", 400, 20, [](cairo_t* cr) {
    roundRect(cr, 1, 1, 398, 18, 7);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 400, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::health.r, pal::health.g, pal::health.b);
    cairo_pattern_add_color_stop_rgb(g, 0.65, pal::gold.r, pal::gold.g, pal::gold.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::danger.r, pal::danger.g, pal::danger.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int i = 1; i < 20; ++i) {
      cairo_move_to(cr, i * 20, 2);
      cairo_line_to(cr, i * 20, 18);
    }
    setColor(cr, Rgb(0, 0, 0, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });

  singleImage(out, "ENEMYBLACKBAR", 68, 6, [](cairo_t* cr) {
    roundRect(cr, 0, 0, 68, 6, 2);
    fillStroke(cr, Rgb(0.02, 0.02, 0.04, 0.9), pal::ink, 0);
  });
  singleImage(out, "ENEMYHPBAR", 64, 2, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 64, 2);
    setColor(cr, pal::danger.lighter(0.2));
    cairo_fill(cr);
  });
  singleImage(out, "BOSS_BAR", 310, 20, [](cairo_t* cr) {
    roundRect(cr, 1, 1, 308, 18, 6);
    fillStroke(cr, Rgb(0.02, 0.02, 0.05, 0.92), pal::gold, 2);
  });
  singleImage(out, "BOSS_HPBAR", 300, 10, [](cairo_t* cr) { barFill(cr, 300, 10, pal::danger); });

  {
    Sheet s("P1SQUARE", 3, 2, 36, 34);
    s.drawCells([](cairo_t* cr, int f) { pad(cr, f % 3, "P1", pal::health); });
    s.save(out);
  }
  {
    Sheet s("P2SQUARE", 2, 2, 36, 34);
    s.drawCells([](cairo_t* cr, int f) { pad(cr, f % 3, "P2", pal::health); });
    s.save(out);
  }
  {
    Sheet s("MONSQUARE", 2, 2, 36, 34);
    s.drawCells([](cairo_t* cr, int f) { pad(cr, f % 3, "FOE", pal::danger); });
    s.save(out);
  }

  // The achievement box stretches sideways in play, so it stays plain.
  {
    Sheet s("ACHIEVEMENT1", 2, 1, 36, 34);
    s.drawFrames(2, [](cairo_t* cr, int f) {
      if (f == 1) glow(cr, 18, 17, 18, pal::gold.withAlpha(0.6));
      roundRect(cr, 3, 3, 30, 28, 4);
      setColor(cr, (f ? pal::gold : pal::gold.darker(0.5)).withAlpha(f ? 0.55 : 0.3));
      cairo_fill_preserve(cr);
      setColor(cr, f ? pal::cream : pal::gold);
      cairo_set_line_width(cr, f ? 3 : 2);
      cairo_stroke(cr);
    });
    s.save(out);
  }
  {
    Sheet s("ACHIEVEMENT2", 2, 1, 64, 64);
    s.drawFrames(2, [](cairo_t* cr, int f) {
      const Rgb cup = f ? pal::gold : pal::steel;
      if (f) glow(cr, 32, 30, 32, pal::gold.withAlpha(0.5));
      cairo_move_to(cr, 16, 12);
      cairo_line_to(cr, 48, 12);
      cairo_curve_to(cr, 48, 34, 40, 40, 32, 40);
      cairo_curve_to(cr, 24, 40, 16, 34, 16, 12);
      cairo_close_path(cr);
      fillStroke(cr, cup, pal::ink, 2.5);
      for (int s2 = -1; s2 <= 1; s2 += 2) {
        cairo_move_to(cr, 32 + s2 * 16, 16);
        cairo_curve_to(cr, 32 + s2 * 26, 16, 32 + s2 * 26, 30, 32 + s2 * 13, 32);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        setColor(cr, cup);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
      }
      cairo_rectangle(cr, 28, 40, 8, 8);
      cairo_rectangle(cr, 20, 48, 24, 7);
      fillStroke(cr, cup.darker(0.2), pal::ink, 2);
      starPath(cr, 32, 24, 7, 3, 5, 0);
      fillStroke(cr, pal::white, pal::white, 0);
    });
    s.save(out);
  }

  singleImage(out, "HIGHLIGHT", 200, 200, [](cairo_t* cr) {
    ringCircle(cr, 100, 100, 80, pal::gold.withAlpha(0.35), 18);
    ringCircle(cr, 100, 100, 80, pal::gold, 4);
    for (int i = 0; i < 4; ++i) {
      const double a = i * M_PI / 2 + M_PI / 4;
      cairo_save(cr);
      cairo_translate(cr, 100 + 92 * std::cos(a), 100 + 92 * std::sin(a));
      cairo_rotate(cr, a + M_PI);
      cairo_move_to(cr, 7, 0);
      cairo_line_to(cr, -5, -6);
      cairo_line_to(cr, -5, 6);
      cairo_close_path(cr);
      cairo_restore(cr);
      fillStroke(cr, pal::gold, pal::ink, 1.5);
    }
  });

  {
    Sheet s("SPEECH", 3, 2, kBubbleW, kBubbleH);
    s.drawFrames(5, [](cairo_t* cr, int f) { bubble(cr, f); });
    s.save(out);
  }

  singleImage(out, "GAMESAVED", 100, 100, [](cairo_t* cr) {
    roundRect(cr, 4, 4, 92, 92, 14);
    fillStroke(cr, pal::night.withAlpha(0.92), pal::health, 3);
    roundRect(cr, 28, 14, 44, 44, 4);
    fillStroke(cr, pal::exp.darker(0.2), pal::ink, 2);
    cairo_rectangle(cr, 36, 14, 28, 15);
    fillStroke(cr, pal::mist, pal::ink, 1.5);
    cairo_rectangle(cr, 34, 38, 32, 20);
    fillStroke(cr, pal::paper, pal::ink, 1.5);
    cairo_move_to(cr, 58, 42);
    cairo_line_to(cr, 63, 47);
    cairo_line_to(cr, 72, 36);
    setColor(cr, pal::health);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle st;
    st.size = 15;
    st.fill = pal::health.lighter(0.3);
    drawText(cr, "SAVED!", 50, 82, st);
  });
}

}  // namespace resgen
