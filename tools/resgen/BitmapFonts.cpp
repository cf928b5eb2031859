// Bitmap fonts: a square PNG atlas of 96 cells (characters 32..127, ten to a
// row, row 0 at the top) and the binary metrics file the engine reads.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"

namespace resgen {

namespace {

struct FontSpec {
  const char* name;
  Face face;
  double px;
  Rgb top, bottom;  // vertical fill gradient
  Rgb outline;
  double outlineWidth;
  double lineSpacing;  // line height as a multiple of px
  double widthScale = 1.0;  // horizontal squeeze for fonts that fill narrow panels
};

struct Glyph {
  int width = 0, advance = 0, height = 0, inkLeft = 0, inkTop = 0, xOffset = 0, spacing = 0,
      yOffset = 0;
};

void applyOptions(cairo_t* cr) {
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
}

void setSize(cairo_t* cr, const FontSpec& f) {
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, f.px * f.widthScale, f.px);
  cairo_set_font_matrix(cr, &m);
}

int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

void makeFont(Output& out, const FontSpec& f) {
  // Measure every glyph first to size the cells.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* m = cairo_create(scratch);
  applyOptions(m);
  cairo_set_font_face(m, fontFace(f.face));
  setSize(m, f);
  cairo_font_extents_t fe;
  cairo_font_extents(m, &fe);

  // Size the cells from the ink of every glyph, outline included, so no
  // glyph touches its cell's edge (filtering would pull in the neighbour).
  const int ow = int(std::ceil(f.outlineWidth));
  cairo_text_extents_t ext[96];
  double minLeft = 0, maxRight = 0, minTop = 0, maxBottom = 0;
  for (int i = 0; i < 96; ++i) {
    char s[2] = {char(32 + i), 0};
    if (i == 95) s[0] = '#';  // measured as a stand-in; DEL gets a box below
    cairo_text_extents(m, s, &ext[i]);
    if (i == 0) continue;
    minLeft = std::min(minLeft, ext[i].x_bearing - ow);
    maxRight = std::max(maxRight, ext[i].x_bearing + ext[i].width + ow);
    minTop = std::min(minTop, ext[i].y_bearing - ow);
    maxBottom = std::max(maxBottom, ext[i].y_bearing + ext[i].height + ow);
  }
  minTop = std::min(minTop, -fe.ascent);
  maxBottom = std::max(maxBottom, fe.descent);
  const int pad = 2 - int(std::floor(minLeft));       // pen x inside the cell
  const int baseline = 2 - int(std::floor(minTop));   // from the cell's top
  const int cell = std::max(pad + int(std::ceil(maxRight)) + 2,
                            baseline + int(std::ceil(maxBottom)) + 2);
  const int size = nextPow2(cell * 10);

  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(atlas);
  applyOptions(cr);
  cairo_set_font_face(cr, fontFace(f.face));
  setSize(cr, f);

  Glyph glyphs[96];
  for (int i = 0; i < 96; ++i) {
    const int cx = (i % 10) * cell, cy = (i / 10) * cell;
    const double penX = cx + pad, penY = cy + baseline;
    Glyph& g = glyphs[i];
    const cairo_text_extents_t& e = ext[i];
    g.xOffset = pad;
    if (i == 0) {  // the space: advance only
      g.advance = int(std::lround(e.x_advance));
      g.width = g.advance;
      g.height = 1;
      g.yOffset = baseline;
      continue;
    }
    cairo_new_path(cr);
    if (i == 95) {
      // Character 127 has no printable form: a small hollow box marks it.
      const double w = f.px * 0.5, h = f.px * 0.7;
      cairo_rectangle(cr, penX + 1, penY - h, w, h);
      g.advance = int(std::lround(w + 3 + ow));
      g.width = int(std::ceil(w)) + 2 * ow + 1;
      g.height = int(std::ceil(h)) + 2 * ow + 1;
      g.inkLeft = 1;
      g.inkTop = baseline - int(std::ceil(h)) - ow;
      setColor(cr, f.outline);
      cairo_set_line_width(cr, std::max(1.5, f.outlineWidth));
      cairo_stroke_preserve(cr);
      setColor(cr, f.top);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    } else {
      char s[2] = {char(32 + i), 0};
      cairo_move_to(cr, penX, penY);
      cairo_text_path(cr, s);
      if (f.outlineWidth > 0) {
        setColor(cr, f.outline);
        cairo_set_line_width(cr, f.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
      }
      cairo_pattern_t* p = cairo_pattern_create_linear(0, penY - f.px * 0.75, 0, penY);
      cairo_pattern_add_color_stop_rgba(p, 0, f.top.r, f.top.g, f.top.b, f.top.a);
      cairo_pattern_add_color_stop_rgba(p, 1, f.bottom.r, f.bottom.g, f.bottom.b, f.bottom.a);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      g.advance = int(std::lround(e.x_advance + f.outlineWidth * 0.5));
      g.width = int(std::ceil(e.width)) + 2 * ow;
      g.height = int(std::ceil(e.height)) + 2 * ow;
      g.inkLeft = int(std::floor(e.x_bearing)) - ow;
      g.inkTop = baseline + int(std::floor(e.y_bearing)) - ow;
    }
    g.yOffset = g.inkTop;
  }
  cairo_destroy(cr);
  cairo_destroy(m);
  cairo_surface_destroy(scratch);

  const std::string base = std::string("Fonts/") + f.name + "/" + f.name;
  out.png(base + ".png", atlas);
  cairo_surface_destroy(atlas);

  Bytes b;
  b.u32(96);  // a character map ahead of the header; the engine skips it
  for (int c = 32; c < 128; ++c) b.u16(uint16_t(c));
  const int lineHeight = int(std::lround(f.px * f.lineSpacing));
  b.i32(int32_t(std::lround(f.px)));  // 1: nominal pixel size
  b.i32(0);                           // 2: vertical offset
  b.i32(size);                        // 3: atlas side
  b.i32(cell);                        // 4: cell size
  b.i32(baseline);                    // 5: baseline inside the cell
  b.i32(cell);                        // 6: second vertical offset
  b.i32(lineHeight);                  // 7: line height
  b.i32(96);                          // 8: glyph count
  for (int i = 0; i < 96; ++i) {
    const Glyph& g = glyphs[i];
    b.u16(uint16_t(32 + i));
    b.i32(g.width);
    b.i32(g.advance);
    b.i32(g.height);
    b.i32(g.inkLeft);
    b.i32(g.inkTop);
    b.i32(g.xOffset);
    b.i32(g.spacing);
    b.i32(g.yOffset);
  }
  out.bytes(base + ".fbf", b.data);
}

}  // namespace

void generateFonts(Output& out) {
  const Rgb inkText(0.09, 0.08, 0.16);
  const FontSpec fonts[] = {
      // Speech bubbles are white, so the default font is dark with a light rim.
      {"DefaultFont", Face::SansBold, 11, inkText, inkText.lighter(0.15), pal::white.withAlpha(0.85), 0.7, 1.3},
      // The longest status lines fill the 300-wide portraits of the character
      // selection, so the status font is squeezed a little.
      {"STATUS_FONT", Face::SansCondensedBold, 13, pal::white, pal::mist, pal::ink, 1.6, 1.35, 0.93},
      {"LEVEL_FONT", Face::MonoBold, 13, Rgb(0.80, 1.0, 0.55), Rgb(0.45, 0.90, 0.40), pal::ink,
       1.5, 1.3},
      // Tinted at run time with the hero's colour, so white.
      {"CHARACTER_FONT", Face::SansBold, 14, pal::white, pal::white.darker(0.08), pal::ink, 1.8,
       1.3},
      {"ULDRAFONT", Face::SerifBold, 30, Rgb(1.0, 0.90, 0.30), pal::uldra.darker(0.15), pal::ink,
       2.6, 1.2},
      {"ZUBARKWELFONT", Face::SerifBoldItalic, 28, Rgb(0.60, 0.95, 1.0), pal::zub.darker(0.1),
       pal::ink, 2.6, 1.2},
      {"TORVINFONT", Face::SansBoldOblique, 28, Rgb(1.0, 0.65, 0.95), pal::torvin.darker(0.1),
       pal::ink, 2.6, 1.2},
  };
  for (const FontSpec& f : fonts) makeFont(out, f);
}

}  // namespace resgen
