/*
 * Implements the drawing helpers over cairo. DejaVu faces are loaded through FreeType and cached
 * per Face. Path builders (rounded rectangles, circles, stars, polygons) each begin a new
 * sub-path, so several shapes can be gathered into one path. The fill and stroke helpers then
 * paint the current path and clear it. The text helpers save and restore cairo state, so their
 * font choice never reaches the caller. Callers build a path first and then call one fill helper;
 * anything already pending in the path is painted with it.
 */
#include "tools/resgen/Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace resgen {

namespace {
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The FreeType library is created once, on the first call, through a static local. If creation
// fails it throws, and by C++ rules the next call tries again.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType did not start");
    return l;
  }();
  return lib;
}

// The default name covers Face values outside the enumerated cases.
std::string fontFile(Face face) {
  const char* name = "DejaVuSans.ttf";
  switch (face) {
    case Face::Sans: name = "DejaVuSans.ttf"; break;
    case Face::SansBold: name = "DejaVuSans-Bold.ttf"; break;
    case Face::SansBoldOblique: name = "DejaVuSans-BoldOblique.ttf"; break;
    case Face::SansCondensedBold: name = "DejaVuSansCondensed-Bold.ttf"; break;
    case Face::SerifBold: name = "DejaVuSerif-Bold.ttf"; break;
    case Face::SerifBoldItalic: name = "DejaVuSerif-BoldItalic.ttf"; break;
    case Face::MonoBold: name = "DejaVuSansMono-Bold.ttf"; break;
  }
  return std::string(kFontDir) + name;
}
}  // namespace

// Each Face is opened once per run and kept in the cache. Nothing here ever frees it, which
// matches the header's promise that faces live for the whole run. A font file that cannot be
// opened throws with its path.
cairo_font_face_t* fontFace(Face face) {
  static std::map<Face, cairo_font_face_t*> cache;
  auto it = cache.find(face);
  if (it != cache.end()) return it->second;
  FT_Face ft = nullptr;
  const std::string file = fontFile(face);
  if (FT_New_Face(library(), file.c_str(), 0, &ft) != 0)
    throw std::runtime_error("cannot open font " + file);
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
  cache[face] = cf;
  return cf;
}

void setColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The radius is clamped to half the shorter side so opposite corners never overlap. For example, w
// 10, h 4 and r 5 becomes r 2, which gives fully round ends. The arcs run clockwise in y-down
// space, starting at the top right.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

// When lineWidth is 0 or less, the shape is only filled and the stroke colour is ignored. In both
// branches the path is consumed.
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth) {
  setColor(cr, fill);
  if (lineWidth > 0) {
    cairo_fill_preserve(cr);
    setColor(cr, stroke);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

void fillCircle(cairo_t* cr, double x, double y, double r, const Rgb& fill) {
  circlePath(cr, x, y, r);
  setColor(cr, fill);
  cairo_fill(cr);
}

void ringCircle(cairo_t* cr, double x, double y, double r, const Rgb& color, double lineWidth) {
  circlePath(cr, x, y, r);
  setColor(cr, color);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

// The extra stop makes the glow fall off faster than a linear fade. With inner alpha 0.7, alpha is
// 0.315 at 45% of r and 0 at the edge. Any path already pending is filled with this pattern too.
void glow(cairo_t* cr, double x, double y, double r, const Rgb& inner) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 0.45, inner.r, inner.g, inner.b, inner.a * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, inner.r, inner.g, inner.b, 0);
  cairo_set_source(cr, p);
  circlePath(cr, x, y, r);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void linearFill(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1,
                const Rgb& c1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
  cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
}

void linearFillStroke(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1,
                      const Rgb& c1, const Rgb& stroke, double lineWidth) {
  // The path is copied first because linearFill clears it. Appending the copy restores the path
  // for the outline, and the copy is then freed here.
  cairo_path_t* p = cairo_copy_path(cr);
  linearFill(cr, x0, y0, c0, x1, y1, c1);
  cairo_append_path(cr, p);
  cairo_path_destroy(p);
  setColor(cr, stroke);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void radialFillInkStroke(cairo_t* cr, double x0, double y0, double r0, const Rgb& c0, double x1,
                         double y1, double r1, const Rgb& c1, double lineWidth) {
  cairo_path_t* p = cairo_copy_path(cr);
  // The stops are added with rgb, so the fill is opaque whatever alpha c0 and c1 carry.
  cairo_pattern_t* g = cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1);
  cairo_pattern_add_color_stop_rgb(g, 0, c0.r, c0.g, c0.b);
  cairo_pattern_add_color_stop_rgb(g, 1, c1.r, c1.g, c1.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_append_path(cr, p);
  cairo_path_destroy(p);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void starPath(cairo_t* cr, double x, double y, double rOuter, double rInner, int points,
              double rotation) {
  cairo_new_sub_path(cr);
  // The loop makes 2·points vertices that alternate between outer and inner radius, each π/points
  // apart. The −π/2 term puts the first outer tip straight up at rotation 0. For example, 5 points
  // give 10 vertices, 36° apart.
  for (int i = 0; i < points * 2; ++i) {
    const double a = rotation + M_PI * i / points - M_PI / 2;
    const double r = (i % 2 == 0) ? rOuter : rInner;
    if (i == 0)
      cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    else
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double x, double y, double r, int sides, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    // The vertices are spaced evenly, and the first one points straight up when rotation is 0.
    const double a = rotation + 2 * M_PI * i / sides - M_PI / 2;
    if (i == 0)
      cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    else
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
}

namespace {
void selectFont(cairo_t* cr, const TextStyle& st) {
  cairo_set_font_face(cr, fontFace(st.face));
  cairo_set_font_size(cr, st.size);
}
}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& st) {
  cairo_save(cr);
  selectFont(cr, st);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_restore(cr);
  // This returns the advance, meaning how far the pen moves, not the ink width. The result is
  // measured with the style's font, and the caller's font is restored before returning.
  return ext.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& st) {
  cairo_save(cr);
  selectFont(cr, st);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // The text is centred on its advance. For example, an advance of 60 at x = 100 starts the pen at
  // 70.
  cairo_move_to(cr, x - ext.x_advance / 2, y);
  cairo_text_path(cr, text.c_str());
  if (st.outlineWidth > 0) {
    setColor(cr, st.outline);
    // The outline is stroked at double width before the fill. The fill then covers the inner half,
    // so outlineWidth of rim shows outside the glyphs.
    cairo_set_line_width(cr, st.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, st.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace resgen
