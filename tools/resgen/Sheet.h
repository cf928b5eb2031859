#pragma once
// A sprite sheet: a grid of equal cells, one frame per cell.
//
// The engine uploads pictures bottom row first and addresses cell row r from
// the bottom of the picture, so frame k (column k mod C, row k div C) is drawn
// that many rows up from the bottom edge.
#include <cairo.h>

#include <functional>
#include <string>

namespace resgen {

class Output;

class Sheet {
 public:
  // name: the file stem under Animations/.
  Sheet(std::string name, int columns, int rows, int frameWidth, int frameHeight);
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // Calls draw(cr, cell) for every cell index 0 .. columns*rows-1 with the
  // context translated to that cell and clipped to it; the cell index equals
  // the frame number it shows.
  void drawCells(const std::function<void(cairo_t*, int)>& draw);
  // Same, for frames 0 .. count-1 only.
  void drawFrames(int count, const std::function<void(cairo_t*, int)>& draw);
  void save(Output& out);
  // Lets drawing reach the cells' edges (full-screen pictures). By default a
  // one-pixel transparent border is kept round every cell, so filtering at a
  // frame's edge never pulls in the neighbouring frame.
  void fillWholeCells() { border_ = 0; }

 private:
  void drawOne(int cell, const std::function<void(cairo_t*, int)>& draw);

  std::string name_;
  int cols_, rows_, fw_, fh_;
  int border_ = 1;
  cairo_surface_t* surface_;
};

// Convenience for a one-picture sheet.
void singleImage(Output& out, const std::string& name, int w, int h,
                 const std::function<void(cairo_t*)>& draw);
// A one-picture file at any path under Resources.
void pictureFile(Output& out, const std::string& rel, int w, int h,
                 const std::function<void(cairo_t*)>& draw);

}  // namespace resgen
