#pragma once
// Small drawing vocabulary over cairo shared by every picture family.
#include <cairo.h>

#include <string>

#include "tools/resgen/Palette.h"
#include "tools/resgen/Rng.h"

namespace resgen {

enum class Face {
  Sans, SansBold, SansBoldOblique, SansCondensedBold, SerifBold, SerifBoldItalic, MonoBold
};

// A cairo font face for a DejaVu file; faces live for the whole run.
cairo_font_face_t* fontFace(Face face);

void setColor(cairo_t* cr, const Rgb& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circlePath(cairo_t* cr, double x, double y, double r);
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth);
void fillCircle(cairo_t* cr, double x, double y, double r, const Rgb& fill);
void ringCircle(cairo_t* cr, double x, double y, double r, const Rgb& color, double lineWidth);
// Radial glow from `inner` at the centre to transparent at radius r.
void glow(cairo_t* cr, double x, double y, double r, const Rgb& inner);
void linearFill(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1,
                const Rgb& c1);
// linearFill, then an outline of the same path.
void linearFillStroke(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1,
                      const Rgb& c1, const Rgb& stroke, double lineWidth);
// The path filled from c0 on the circle (x0, y0, r0) to c1 on (x1, y1, r1),
// colours opaque, then outlined in ink.
void radialFillInkStroke(cairo_t* cr, double x0, double y0, double r0, const Rgb& c0, double x1,
                         double y1, double r1, const Rgb& c1, double lineWidth);
void starPath(cairo_t* cr, double x, double y, double rOuter, double rInner, int points,
              double rotation);
void polygonPath(cairo_t* cr, double x, double y, double r, int sides, double rotation);

struct TextStyle {
  Face face = Face::SansBold;
  double size = 20;
  Rgb fill = pal::white;
  Rgb outline = pal::ink;
  double outlineWidth = 0;  // 0: no outline
};
// Draws one line centred on x with its baseline at y.
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& st);
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& st);

}  // namespace resgen
