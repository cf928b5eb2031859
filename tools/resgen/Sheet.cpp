/*
 * Sheet owns one ARGB surface of columns * frameWidth by rows * frameHeight pixels, created in the
 * constructor and destroyed in the destructor. Each frame is drawn through drawOne, which maps the
 * frame index to a cell counted from the bottom row. save writes the whole grid under Animations/.
 * pictureFile draws one free-standing image and writes it at any path, and singleImage uses it to
 * place a one-picture file under Animations/.
 */
#include "tools/resgen/Sheet.h"

#include "tools/resgen/Output.h"

namespace resgen {

Sheet::Sheet(std::string name, int columns, int rows, int frameWidth, int frameHeight)
    : name_(std::move(name)), cols_(columns), rows_(rows), fw_(frameWidth), fh_(frameHeight),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * frameWidth,
                                          rows * frameHeight)) {}

Sheet::~Sheet() { cairo_surface_destroy(surface_); }

void Sheet::drawOne(int cell, const std::function<void(cairo_t*, int)>& draw) {
  const int col = cell % cols_;
  // Rows count up from the bottom. With 4 columns and 3 rows, cell 0 sits in row 2 from the top
  // and cell 5 in row 1.
  const int rowFromTop = rows_ - 1 - cell / cols_;
  // Each cell gets a fresh context, so transforms, clips or source settings left by one frame's
  // draw never reach the next.
  cairo_t* cr = cairo_create(surface_);
  cairo_translate(cr, col * fw_, rowFromTop * fh_);
  // The clip keeps drawing inside the cell minus border_ on each side, so neighbouring frames
  // never overlap.
  cairo_rectangle(cr, border_, border_, fw_ - 2 * border_, fh_ - 2 * border_);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw(cr, cell);
  cairo_destroy(cr);
}

void Sheet::drawCells(const std::function<void(cairo_t*, int)>& draw) {
  for (int cell = 0; cell < cols_ * rows_; ++cell) drawOne(cell, draw);
}

void Sheet::drawFrames(int count, const std::function<void(cairo_t*, int)>& draw) {
  // count is capped at the number of cells, so asking for too many frames draws only the grid's
  // cells.
  for (int cell = 0; cell < count && cell < cols_ * rows_; ++cell) drawOne(cell, draw);
}

void Sheet::save(Output& out) { out.png("Animations/" + name_ + ".png", surface_); }

void pictureFile(Output& out, const std::string& rel, int w, int h,
                 const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw(cr);
  cairo_destroy(cr);
  out.png(rel, s);
  // The surface can be freed here because thumbnail keeps its own scaled surface.
  cairo_surface_destroy(s);
}

void singleImage(Output& out, const std::string& name, int w, int h,
                 const std::function<void(cairo_t*)>& draw) {
  pictureFile(out, "Animations/" + name + ".png", w, h, draw);
}

}  // namespace resgen
