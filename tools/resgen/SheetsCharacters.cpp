// The heroes' sheets, their selection cards, the selection stamp and the
// players' pointers.
#include <cmath>
#include <string>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Heroes.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {

// Frames 0-2 play in the arena (rest, after firing, hurt), 3 and 4 are the
// portrait poses. The last row repeats the first so frames 0-3 look right
// whichever way up the sheet is read.
Pose poseForCell(int cell, int columns) {
  // For 3-column sheets (3 x 3 cells); the modulo keeps any cell index inside the table.
  static const Pose nine[] = {Pose::Rest,      Pose::Fire,       Pose::Hurt,
                              Pose::Front,     Pose::FrontFire,  Pose::FrontBlink,
                              Pose::Rest,      Pose::Fire,       Pose::Hurt};
  // For every other column count, sized for the 4 x 3 sheet.
  static const Pose twelve[] = {Pose::Rest,      Pose::Fire,      Pose::Hurt,      Pose::Front,
                                Pose::FrontFire, Pose::FrontBlink, Pose::SideBlink, Pose::FrontWink,
                                Pose::Rest,      Pose::Fire,      Pose::Hurt,      Pose::Front};
  return columns == 3 ? nine[cell % 9] : twelve[cell % 12];
}

void heroSheet(Output& out, const char* name, Hero hero, int columns) {
  Sheet sheet(name, columns, 3, 64, 64);
  // Body circle: centre (+2, +1) from the cell centre (y up), radius 22.
  sheet.drawCells([&](cairo_t* cr, int cell) {
    // Cairo's y grows downward, so the (+2, +1) y-up offset from the cell centre (32, 32) becomes
    // (34, 31).
    drawHero(cr, 34, 31, 21.5, hero, poseForCell(cell, columns));
  });
  sheet.save(out);
}

// Back to front: gradient panel with a 6 px hero-coloured frame, inner hairline, faded weapon
// emblem, name band, figure socket, weapon-demo box and dividers. All of them sit at fixed
// positions for the 300 x 450 card.
void cardBackground(cairo_t* cr, Hero hero, double w, double h) {
  const Rgb c = heroColor(hero);
  roundRect(cr, 4, 4, w - 8, h - 8, 22);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  const Rgb top = c.darker(0.55), bottom = pal::night;
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  // The panel darkens from the hero tint to night by 35% of the height and stays night below.
  cairo_pattern_add_color_stop_rgb(g, 0.35, pal::night.r, pal::night.g, pal::night.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  // Preserving the path lets the frame stroke follow the same outline.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, c);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  roundRect(cr, 11, 11, w - 22, h - 22, 17);
  setColor(cr, c.lighter(0.4).withAlpha(0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  // A faint watermark of the weapon behind the texts.
  cairo_push_group(cr);
  drawWeaponEmblem(cr, w / 2, h * 0.55, 95, hero);
  cairo_pop_group_to_source(cr);
  // Painting the whole group at 0.12 alpha fades the emblem evenly, so overlapping parts do not
  // show through each other.
  cairo_paint_with_alpha(cr, 0.12);

  // Name band at the top, sockets for the figure and the weapon demo.
  roundRect(cr, 20, 14, w - 40, 46, 14);
  linearFill(cr, 0, 14, c.withAlpha(0.85), 0, 60, c.darker(0.4).withAlpha(0.85));
  fillCircle(cr, w / 2 + 1, 99, 38, c.darker(0.6).withAlpha(0.8));
  ringCircle(cr, w / 2 + 1, 99, 38, c.withAlpha(0.9), 3);
  roundRect(cr, 20, 296, w - 40, 60, 12);
  setColor(cr, c.darker(0.65).withAlpha(0.7));
  cairo_fill(cr);
  // Dividers between flavour, weapon and bomb texts.
  for (double y : {226.0, 362.0}) {
    // Dividers at y 226 and 362 bracket the weapon-demo box at 296 to 356.
    cairo_move_to(cr, 30, y);
    cairo_line_to(cr, w - 30, y);
    setColor(cr, c.withAlpha(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void pointer(Output& out, const char* name, const char* label, const Rgb& c) {
  // An up arrow with its tip at (27, 3) and its shaft ending at y 52, over a 46 x 30 plate with
  // the label centred on x 27.
  singleImage(out, name, 54, 90, [&](cairo_t* cr) {
    cairo_move_to(cr, 27, 3);
    cairo_line_to(cr, 50, 32);
    cairo_line_to(cr, 36, 32);
    cairo_line_to(cr, 36, 52);
    cairo_line_to(cr, 18, 52);
    cairo_line_to(cr, 18, 32);
    cairo_line_to(cr, 4, 32);
    cairo_close_path(cr);
    linearFillStroke(cr, 0, 3, c.lighter(0.4), 0, 52, c.darker(0.2), pal::ink, 3);
    roundRect(cr, 4, 56, 46, 30, 8);
    fillStroke(cr, pal::ink, c, 3);
    TextStyle st;
    st.size = 19;
    st.fill = c.lighter(0.3);
    drawText(cr, label, 27, 78, st);
  });
}

}  // namespace

void generateCharacterSheets(Output& out) {
  // Uldra and Zub get 3 columns (9 cells) and Torvin 4 (12 cells), which adds the side-blink and
  // wink poses.
  heroSheet(out, "CS_DOZERO", Hero::Uldra, 3);
  heroSheet(out, "MATH_DOZERO", Hero::Zub, 3);
  heroSheet(out, "ART_DOZERO", Hero::Torvin, 4);

  const std::pair<const char*, Hero> cards[] = {
      {"ULDRA", Hero::Uldra}, {"ZUBARKWEL", Hero::Zub}, {"TORVIN", Hero::Torvin}};
  // The init-capture copies hero because a lambda cannot capture a structured binding before
  // C++20.
  for (const auto& [name, hero] : cards)
    singleImage(out, name, 300, 450, [hero = hero](cairo_t* cr) { cardBackground(cr, hero, 300, 450); });

  // Same size as the cards so it can lie over one.
  singleImage(out, "SELECTEDSTAMP", 300, 450, [](cairo_t* cr) {
    roundRect(cr, 6, 6, 288, 438, 20);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // save and restore confine the centring and the -0.35 rad tilt to the banner; the check mark
    // uses plain image coordinates.
    cairo_save(cr);
    cairo_translate(cr, 150, 225);
    cairo_rotate(cr, -0.35);
    roundRect(cr, -135, -42, 270, 84, 12);
    fillStroke(cr, pal::danger.withAlpha(0.9), pal::white, 5);
    TextStyle st;
    st.face = Face::SansCondensedBold;
    st.size = 46;
    st.fill = pal::white;
    st.outline = pal::danger.darker(0.4);
    st.outlineWidth = 2;
    drawText(cr, "SELECTED", 0, 16, st);
    cairo_restore(cr);
    // A check mark in the lower part.
    cairo_move_to(cr, 105, 345);
    cairo_line_to(cr, 140, 380);
    cairo_line_to(cr, 205, 300);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 22);
    // The path is stroked 22 wide in ink, then 13 wide in green over it, leaving an ink outline.
    cairo_stroke_preserve(cr);
    setColor(cr, pal::health);
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
  });

  pointer(out, "P1POINTER", "P1", pal::gold);
  pointer(out, "P2POINTER", "P2", Rgb(0.35, 0.95, 0.65));
}

}  // namespace resgen
