// Full-screen pictures: arena floors, tutorial floors, splash logos, menu,
// credits, character selection, pause and end-of-game screens.
#include <cmath>
#include <string>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Heroes.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {

// The three colours of a floor: base fills the floor and, darkened, the walls and the board
// outside; line draws the grid, the wall edge and the centre emblem; trace draws the circuit
// traces, their pads and the wall studs.
struct FloorTheme {
  Rgb base, line, trace;
};

// The arena floor is 1024 x 768 inside a dark board: the follow camera
// looks up to 550 units sideways and 400 up or down from the arena centre,
// so the picture reaches 640 x 480 to leave no empty screen at its edges.
const int kFloorFrameW = 1280, kFloorFrameH = 960;
// Used both for the board round the walls and for the floor itself, so each tutorial cell matches
// from edge to edge.
const FloorTheme kTutorialTheme{Rgb(0.10, 0.22, 0.22), Rgb(0.5, 1.0, 0.85), Rgb(0.3, 0.9, 0.6)};

// The board's grid of 32-unit squares over w x h, in the theme's line
// colour at the given alpha.
void boardGrid(cairo_t* cr, double w, double h, const FloorTheme& t, double alpha) {
  // Lines fall on every multiple of 32 up to and including the far edge. For w = 1024 that is 33
  // vertical lines, the last on the right edge. All lines go into one path that is stroked once at
  // the end.
  for (double x = 0; x <= w; x += 32) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h);
  }
  for (double y = 0; y <= h; y += 32) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
  }
  // One stroke means the whole grid shares a single colour and a 1-unit width. The alpha passed in
  // sets how faint it is: 0.07 outside the walls, 0.18 on the floor.
  setColor(cr, t.line.withAlpha(alpha));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Fills the frame with the board round the walls, then leaves the origin at
// the floor's top-left corner and the drawing clipped to the floor.
void outsideTheWalls(cairo_t* cr, const FloorTheme& t) {
  // Paints the whole cell first, so the board round the floor has no transparent pixels.
  setColor(cr, t.base.darker(0.75));
  cairo_paint(cr);
  boardGrid(cr, kFloorFrameW, kFloorFrameH, t, 0.07);
  // Shifts by half the spare space, (1280 - 1024) / 2 = 128 across and (960 - 768) / 2 = 96 down,
  // which centres the floor. The translate and the clip stay in effect for the caller, so this
  // must run before arenaFloor draws at 1024 x 768.
  cairo_translate(cr, (kFloorFrameW - 1024) / 2.0, (kFloorFrameH - 768) / 2.0);
  cairo_rectangle(cr, 0, 0, 1024, 768);
  cairo_clip(cr);
}

// A circuit-board arena: grid, traces with solder pads, walls at the edge.
void arenaFloor(cairo_t* cr, double w, double h, const FloorTheme& t, unsigned seed) {
  // The gradient runs from radius 50 to 0.65 w around the centre. For w = 1024 the outer radius is
  // 665.6, just beyond the corners, which lie 640 away.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 50, w / 2, h / 2, w * 0.65);
  const Rgb in = t.base.lighter(0.12), outer = t.base.darker(0.35);
  cairo_pattern_add_color_stop_rgb(g, 0, in.r, in.g, in.b);
  cairo_pattern_add_color_stop_rgb(g, 1, outer.r, outer.g, outer.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // The paint has already used the pattern, so this function's reference is released here.
  cairo_pattern_destroy(g);
  boardGrid(cr, w, h, t, 0.18);
  // The Rng is built from the caller's seed inside the call. The screens pass different seeds (10
  // + f, 99, 5, 21), so each floor gets its own layout of traces.
  Rng rng(seed);
  for (int i = 0; i < 34; ++i) {
    // Start points snap to the 32-unit grid and keep two squares from each edge. For w = 1024 this
    // is 32 * int(range(2, 30)), so x is at least 64.
    double x = 32 * int(rng.range(2, w / 32 - 2)), y = 32 * int(rng.range(2, h / 32 - 2));
    cairo_move_to(cr, x, y);
    fillCircle(cr, x, y, 5, t.trace.withAlpha(0.35));
    // The pad has been filled, so the point is set again and the trace path starts at the pad's
    // centre.
    cairo_move_to(cr, x, y);
    // dir indexes dx and dy: 0 is right, 1 down, 2 left and 3 up.
    int dir = int(rng.range(0, 4));
    for (int k = 0; k < 5; ++k) {
      const double len = 32 * int(rng.range(1, 5));
      const double dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
      // Clamping keeps every trace at least 48 units from each edge, clear of the 22-unit walls. A
      // segment that runs into this limit stops short there.
      x = std::fmin(w - 48, std::fmax(48, x + dx[dir] * len));
      y = std::fmin(h - 48, std::fmax(48, y + dy[dir] * len));
      cairo_line_to(cr, x, y);
      // Adding 1 or 3 modulo 4 turns a quarter to one side or the other, so a trace never runs
      // straight on or doubles back. For example, dir 0 (right) becomes 1 (down) or 3 (up).
      dir = (dir + (rng.uniform() < 0.5 ? 1 : 3)) % 4;
    }
    setColor(cr, t.trace.withAlpha(0.22));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // x and y still hold the last point the loop reached, so the end ring marks where the trace
    // stops.
    ringCircle(cr, x, y, 6, t.trace.withAlpha(0.35), 3);
  }
  // Centre emblem
  ringCircle(cr, w / 2, h / 2, 150, t.line.withAlpha(0.25), 6);
  polygonPath(cr, w / 2, h / 2, 120, 6, 0);
  setColor(cr, t.line.withAlpha(0.18));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Walls
  cairo_rectangle(cr, 0, 0, w, h);
  // The two rectangles are filled together under the even-odd rule, so only the 22-unit band
  // between them is painted and the floor inside is left as it was.
  cairo_rectangle(cr, 22, 22, w - 44, h - 44);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(cr, t.base.darker(0.6));
  cairo_fill(cr);
  // The fill rule is kept in the cairo context, so it is set back to winding before any later
  // fill.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_rectangle(cr, 22, 22, w - 44, h - 44);
  setColor(cr, t.line.withAlpha(0.8));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Studs sit every 80 units from 60 on, in the middle of the 22-unit wall band at 11 from the
  // edge. For w = 1024 that gives 60, 140, …, 940: twelve along each long side.
  for (double x = 60; x < w - 40; x += 80) {
    fillCircle(cr, x, 11, 3, t.trace);
    fillCircle(cr, x, h - 11, 3, t.trace);
  }
  for (double y = 60; y < h - 40; y += 80) {
    fillCircle(cr, 11, y, 3, t.trace);
    fillCircle(cr, w - 11, y, 3, t.trace);
  }
}

// Draws the fixed title word centred on x with its baseline at y. A half-transparent black copy is
// shifted by 4% and 5% of size to make a shadow; then the ink outline is stroked and a gold
// gradient fill is laid over it.
void title(cairo_t* cr, double x, double y, double size) {
  TextStyle st;
  st.face = Face::SerifBold;
  st.size = size;
  st.outlineWidth = size * 0.06;
  st.outline = pal::ink;
  cairo_save(cr);
  cairo_set_font_face(cr, fontFace(st.face));
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "KELMIR", &e);
  // Centring uses the text's advance width: left = x - advance / 2.
  const double left = x - e.x_advance / 2;
  cairo_move_to(cr, left + size * 0.04, y + size * 0.05);
  cairo_text_path(cr, "KELMIR");
  setColor(cr, Rgb(0, 0, 0, 0.5));
  cairo_fill(cr);
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, "KELMIR");
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, size * 0.09);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // stroke_preserve keeps the text path for the gradient fill. Because the fill comes after the
  // stroke, it covers the stroke's inner half, and the ink shows only outside the letters.
  cairo_stroke_preserve(cr);
  // The gradient spans from 0.75 size above the baseline down to the baseline: pale yellow at the
  // top, then gold, then pal::uldra.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size * 0.75, 0, y);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 0.5, pal::gold.r, pal::gold.g, pal::gold.b);
  cairo_pattern_add_color_stop_rgb(g, 1, pal::uldra.r, pal::uldra.g, pal::uldra.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// A feather at (x, y), size s, tilted by -0.6 radians. Two mirrored curves form the vane from (0,
// -s) to (0, s), a shaft runs from 1.25 s down to -0.8 s, and five pairs of barbs cross it.
// save/restore undo the translate and rotate.
void quill(cairo_t* cr, double x, double y, double s, const Rgb& c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.6);
  cairo_move_to(cr, 0, s);
  cairo_curve_to(cr, -s * 0.35, s * 0.3, -s * 0.3, -s * 0.5, 0, -s);
  cairo_curve_to(cr, s * 0.3, -s * 0.5, s * 0.35, s * 0.3, 0, s);
  cairo_close_path(cr);
  fillStroke(cr, c, pal::ink, s * 0.05);
  cairo_move_to(cr, 0, s * 1.25);
  cairo_line_to(cr, 0, -s * 0.8);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  for (int i = 1; i < 6; ++i) {
    // For i = 1..5 the barbs start at yy = 0.52 s, 0.24 s, -0.04 s, -0.32 s and -0.60 s, each
    // slanting 0.12 s further up.
    const double yy = s * 0.8 - i * s * 0.28;
    cairo_move_to(cr, 0, yy);
    cairo_line_to(cr, -s * 0.22, yy - s * 0.12);
    cairo_move_to(cr, 0, yy);
    cairo_line_to(cr, s * 0.22, yy - s * 0.12);
  }
  // All barbs are stroked at once at half the shaft's width, in the ink colour still set from the
  // shaft.
  cairo_set_line_width(cr, s * 0.025);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A box with corners of radius 18, filled top to bottom from slate to night at the given alpha,
// with a 4-unit border.
void panel(cairo_t* cr, double x, double y, double w, double h, const Rgb& border, double alpha) {
  roundRect(cr, x, y, w, h, 18);
  linearFillStroke(cr, 0, y, pal::slate.withAlpha(alpha), 0, y + h, pal::night.withAlpha(alpha),
                   border, 4);
}

// Bold sans text with an ink outline 7% of its size; size 38 gives an outline 2.66 wide.
TextStyle heading(double size, const Rgb& fill) {
  TextStyle st;
  st.face = Face::SansBold;
  st.size = size;
  st.fill = fill;
  st.outline = pal::ink;
  st.outlineWidth = size * 0.07;
  return st;
}

// Three heroes spaced 2.6 r apart and centred on cx; with r = 52 that is 135.2 between centres.
void heroesRow(cairo_t* cr, double cx, double cy, double r, Pose pose) {
  drawHero(cr, cx - r * 2.6, cy, r, Hero::Uldra, pose);
  drawHero(cr, cx, cy, r, Hero::Zub, pose);
  drawHero(cr, cx + r * 2.6, cy, r, Hero::Torvin, pose);
}

// Tutorial floors: a training room with the controls of each step painted on.
void tutorialFloor(cairo_t* cr, int frame) {
  // The fixed seed 99 gives all four tutorial cells the same circuit, so only the painted texts
  // change between steps.
  arenaFloor(cr, 1024, 768, kTutorialTheme, 99);
  // A dashed gold line traced over the inner edge of the walls, the same rectangle arenaFloor
  // outlines.
  cairo_rectangle(cr, 22, 22, 980, 724);
  const double dash[] = {18, 12};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, pal::gold.withAlpha(0.7));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The dash pattern is part of the context state, so it is cleared before the panels are stroked.
  cairo_set_dash(cr, nullptr, 0, 0);

  // frame indexes these four arrays in parallel and must be 0..3, one value for each cell of the 2
  // x 2 sheet.
  static const char* const headings[] = {"TRAINING 1: MOVE", "TRAINING 2: FIGHT",
                                         "TRAINING 3: BOMBS", "READY?"};
  static const char* const p1[] = {"Player 1:  W A S D move,  J / L turn",
                                   "Player 1:  K fires",
                                   "Player 1:  N drops a bomb", "Enter lets player 2 join"};
  static const char* const p2[] = {"Player 2:  arrow keys move,  mouse aims",
                                   "Player 2:  left mouse button fires",
                                   "Player 2:  right mouse button drops a bomb",
                                   "Esc pauses the game"};
  static const char* const goal[] = {"Walk onto your green box", "Step on the red box to call foes",
                                     "Every hero's bomb is different", "Good luck!"};
  // Kept near the middle, where the camera looks during the tutorial, and
  // below the band the HUD's panels and level texts cover.
  panel(cr, 222, 160, 580, 86, pal::gold, 0.85);
  // 512 is the horizontal centre of the 1024-wide floor.
  drawText(cr, headings[frame], 512, 216, heading(38, pal::gold));
  panel(cr, 172, 450, 680, 140, Rgb(0.5, 1.0, 0.85), 0.85);
  drawText(cr, p1[frame], 512, 490, heading(24, pal::white));
  drawText(cr, p2[frame], 512, 526, heading(24, pal::white));
  drawText(cr, goal[frame], 512, 568, heading(22, pal::health.lighter(0.3)));
}

// The won flag picks the accent colour (gold or danger), the texts and the heroes' pose; the
// layout is the same for both.
void endScreen(cairo_t* cr, bool won) {
  const Rgb accent = won ? pal::gold : pal::danger;
  panel(cr, 4, 4, 792, 592, accent, 0.92);
  if (won) {  // sun rays behind the title
    cairo_save(cr);
    roundRect(cr, 8, 8, 784, 584, 16);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Sixteen wedges, each 0.12 radians wide, spaced π/8 apart around (400, 200). At 600 units
    // long they reach past the clipped panel edge. They are filled as one path.
    for (int i = 0; i < 16; ++i) {
      const double a = i * M_PI / 8;
      cairo_move_to(cr, 400, 200);
      cairo_line_to(cr, 400 + 600 * std::cos(a), 200 + 600 * std::sin(a));
      cairo_line_to(cr, 400 + 600 * std::cos(a + 0.12), 200 + 600 * std::sin(a + 0.12));
      cairo_close_path(cr);
    }
    setColor(cr, pal::gold.withAlpha(0.12));
    cairo_fill(cr);
    // restore drops the clip, so the texts and heroes that follow are not cut to the panel.
    cairo_restore(cr);
  }
  drawText(cr, won ? "VICTORY!" : "DEFEATED", 400, 120, heading(84, accent));
  drawText(cr, won ? "Every logic gate lies in ruins." : "The gates have closed on you...", 400,
           170, heading(24, pal::cream));
  heroesRow(cr, 400, 300, 52, won ? Pose::FrontWink : Pose::Hurt);
  drawText(cr, won ? "You saved the circuit board!" : "Restart and try again!", 400, 415,
           heading(26, pal::white));
  // A darkened band from 446 to 536 below the texts; nothing else is drawn on it here.
  roundRect(cr, 30, 446, 740, 90, 14);
  setColor(cr, Rgb(0, 0, 0, 0.35));
  cairo_fill(cr);
}

}  // namespace

// Writes every full-screen picture to out: two 2 x 2 sheets of 1280 x 960 floors, then single
// images of 1024 x 768, 800 x 600 or 850 x 640.
void generateScreens(Output& out) {
  // Arena floors, one theme per stretch of levels.
  {
    // Four themes, one per cell. The cell index f picks the theme and also the floor seed, 10 + f.
    const FloorTheme themes[] = {
        {Rgb(0.08, 0.20, 0.16), Rgb(0.45, 1.0, 0.7), Rgb(0.9, 0.75, 0.3)},
        {Rgb(0.10, 0.12, 0.28), Rgb(0.5, 0.7, 1.0), Rgb(0.3, 0.9, 1.0)},
        {Rgb(0.20, 0.08, 0.24), Rgb(0.9, 0.5, 1.0), Rgb(1.0, 0.5, 0.8)},
        {Rgb(0.26, 0.07, 0.07), Rgb(1.0, 0.55, 0.35), Rgb(1.0, 0.85, 0.3)}};
    Sheet s("BACKGROUND", 2, 2, kFloorFrameW, kFloorFrameH);
    s.drawCells([&](cairo_t* cr, int f) {
      outsideTheWalls(cr, themes[f]);
      // Drawn at 1024 x 768 because outsideTheWalls has already moved the origin and clipped to
      // the floor.
      arenaFloor(cr, 1024, 768, themes[f], unsigned(10 + f));
    });
    s.save(out);
  }
  {
    Sheet s("TUTORIAL_BACKGROUND0", 2, 2, kFloorFrameW, kFloorFrameH);
    s.drawCells([](cairo_t* cr, int f) {
      outsideTheWalls(cr, kTutorialTheme);
      // f picks the training step whose texts are painted on this cell.
      tutorialFloor(cr, f);
    });
    s.save(out);
  }

  singleImage(out, "WHITESCREEN", 1024, 768, [](cairo_t* cr) {
    setColor(cr, pal::white);
    cairo_paint(cr);
  });
  singleImage(out, "BLACKSCREEN", 1024, 768, [](cairo_t* cr) {
    setColor(cr, pal::black);
    cairo_paint(cr);
  });
  // The engine's logo on white.
  singleImage(out, "MAKERLOGO", 1024, 768, [](cairo_t* cr) {
    setColor(cr, pal::white);
    cairo_paint(cr);
    glow(cr, 512, 330, 260, Rgb(0.75, 0.85, 1.0, 0.6));
    quill(cr, 512, 300, 130, Rgb(0.35, 0.55, 0.95));
    TextStyle st = heading(88, Rgb(0.16, 0.22, 0.45));
    // The heading style is reused without an outline. Only face, size and fill change for the
    // second line, so its outline stays at 0.
    st.outlineWidth = 0;
    st.face = Face::SerifBold;
    drawText(cr, "QUILLWORKS", 512, 540, st);
    st.face = Face::Sans;
    st.size = 30;
    st.fill = Rgb(0.35, 0.4, 0.55);
    drawText(cr, "2D  GAME  ENGINE", 512, 590, st);
  });
  // The team's logo and the game's title.
  singleImage(out, "TEAMLOGO", 1024, 768, [](cairo_t* cr) {
    // The outer radius of 640 equals the distance from the centre (512, 384) to each corner, so
    // the darkest colour is reached right at the corners.
    cairo_pattern_t* g = cairo_pattern_create_radial(512, 384, 40, 512, 384, 640);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.17, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.03, 0.07);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    drawText(cr, "the Quillworks team presents", 512, 170, heading(30, pal::mist));
    title(cr, 512, 400, 190);
    heroesRow(cr, 512, 540, 58, Pose::Front);
  });

  singleImage(out, "MAINMENU", 800, 600, [](cairo_t* cr) {
    const FloorTheme t{Rgb(0.12, 0.10, 0.26), Rgb(0.6, 0.6, 1.0), Rgb(0.95, 0.75, 0.3)};
    arenaFloor(cr, 800, 600, t, 5);
    glow(cr, 400, 150, 300, pal::gold.withAlpha(0.25));
    title(cr, 400, 200, 150);
    drawText(cr, "heroes of the circuit board", 400, 245, heading(24, pal::cream));
    drawHero(cr, 110, 330, 44, Hero::Uldra, Pose::Front);
    drawHero(cr, 690, 330, 44, Hero::Torvin, Pose::Front);
    drawHero(cr, 400, 330, 36, Hero::Zub, Pose::Front);
    // A translucent dark band across the lower part of the menu picture.
    roundRect(cr, 20, 420, 760, 160, 20);
    setColor(cr, Rgb(0.02, 0.02, 0.06, 0.6));
    cairo_fill(cr);
  });
  singleImage(out, "CREDITS", 800, 600, [](cairo_t* cr) {
    panel(cr, 4, 4, 792, 592, pal::gold, 1.0);  // opaque: it covers the menu picture
    title(cr, 400, 115, 96);
    drawText(cr, "CREDITS", 400, 165, heading(30, pal::cream));
    // An empty second entry means the credit has no second line.
    const char* const lines[][2] = {
        {"Game design, code, art and sound", "the Quillworks team"},
        {"Engine", "Quillworks 2D"},
        {"Lettering", "the DejaVu fonts"},
        {"Thank you for playing!", ""},
    };
    double y = 225;
    for (const auto& l : lines) {
      drawText(cr, l[0], 400, y, heading(22, pal::gold));
      // Tests the first character, so an empty name is skipped. Each entry moves down 66, placing
      // the four headings at y = 225, 291, 357 and 423.
      if (l[1][0]) drawText(cr, l[1], 400, y + 30, heading(24, pal::white));
      y += 66;
    }
    heroesRow(cr, 400, 510, 30, Pose::FrontWink);
  });

  singleImage(out, "CHARSELECTION", 850, 640, [](cairo_t* cr) {
    const FloorTheme t{Rgb(0.12, 0.09, 0.22), Rgb(0.7, 0.6, 1.0), Rgb(1.0, 0.7, 0.4)};
    arenaFloor(cr, 850, 640, t, 21);
    drawText(cr, "CHOOSE YOUR HERO", 425, 62, heading(44, pal::gold));
    // The players' pointers stand under the portraits (x 28..152, 358..492
    // and 698..822 here, y from 555 down), so the help sits in the two gaps.
    const struct {
      double cx;
      const char* first;
      const char* second;
    } help[] = {{255, "P1: A / D choose", "K confirms"}, {595, "P2: point with", "the mouse, click"}};
    for (const auto& h : help) {
      // Boxes 190 wide span 160..350 and 500..690, inside the gaps 152..358 and 492..698 between
      // the portraits.
      roundRect(cr, h.cx - 95, 558, 190, 66, 12);
      setColor(cr, Rgb(0.02, 0.02, 0.06, 0.7));
      cairo_fill(cr);
      drawText(cr, h.first, h.cx, 585, heading(17, pal::cream));
      drawText(cr, h.second, h.cx, 610, heading(17, pal::cream));
    }
  });

  // Pause menu: kill counts on the left, the achievement box on the right,
  // the buttons along the bottom.
  singleImage(out, "PAUSEMENU", 800, 600, [](cairo_t* cr) {
    // The exp colour gives the pause screen its border.
    panel(cr, 4, 4, 792, 592, pal::exp, 0.93);
    drawText(cr, "PAUSED", 400, 66, heading(50, pal::white));
    roundRect(cr, 18, 96, 520, 336, 14);
    setColor(cr, Rgb(0, 0, 0, 0.3));
    cairo_fill(cr);
    roundRect(cr, 548, 96, 240, 336, 14);
    setColor(cr, Rgb(0, 0, 0, 0.3));
    cairo_fill(cr);
    // Six rings of radius 30, in columns at x 55 and 332 and rows at y 165, 273 and 380, all
    // inside the left box (18..538 by 96..432).
    for (double x : {55.0, 332.0})
      for (double y : {165.0, 273.0, 380.0}) ringCircle(cr, x, y, 30, pal::exp.withAlpha(0.5), 2);
    // A faint gold disc inside the right box (548..788).
    fillCircle(cr, 651, 270, 34, pal::gold.withAlpha(0.15));
    roundRect(cr, 18, 452, 764, 130, 14);
    setColor(cr, Rgb(0, 0, 0, 0.3));
    cairo_fill(cr);
  });
  // Both end screens share endScreen and differ only in the won flag.
  singleImage(out, "WINSCREEN", 800, 600, [](cairo_t* cr) { endScreen(cr, true); });
  singleImage(out, "LOSESCREEN", 800, 600, [](cairo_t* cr) { endScreen(cr, false); });
}

}  // namespace resgen
