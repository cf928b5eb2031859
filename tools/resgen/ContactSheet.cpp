// One picture showing every generated image with its name, on a checker
// background so transparency shows.
#include <cairo.h>

#include <stdexcept>
#include <string>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"

namespace resgen {

// Lays the thumbnails out in rows of 10 cells, each 200 x 178. The row count is rounded up, and
// max(1, rows) keeps the surface at least one cell tall when there are no thumbnails. For example,
// 23 thumbnails give 3 rows and a 2000 x 534 sheet.
void writeContactSheet(const Output& out, const char* file) {
  const auto& thumbs = out.thumbnails();
  const int cellW = 200, cellH = 178, cols = 10;
  const int rows = int((thumbs.size() + cols - 1) / cols);
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, std::max(1, rows) * cellH);
  cairo_t* cr = cairo_create(s);
  setColor(cr, Rgb(0.16, 0.16, 0.18));
  cairo_paint(cr);
  // The file name, then its folder and pixel size on a smaller second line.
  TextStyle name, detail;
  name.face = detail.face = Face::SansCondensedBold;
  detail.size = 9;
  detail.fill = pal::mist;
  for (size_t i = 0; i < thumbs.size(); ++i) {
    const Thumbnail& t = thumbs[i];
    const int x = int(i % cols) * cellW, y = int(i / cols) * cellH;
    const int tw = cairo_image_surface_get_width(t.image);
    const int th = cairo_image_surface_get_height(t.image);
    // The image is centred horizontally and placed inside a 140-pixel band that starts 4 pixels
    // below the cell's top. The two text lines sit below that band.
    const int px = x + (cellW - tw) / 2, py = y + 4 + (140 - th) / 2;
    for (int cy = 0; cy < th; cy += 8)
      for (int cx = 0; cx < tw; cx += 8) {
        setColor(cr, ((cx / 8 + cy / 8) % 2) ? Rgb(0.55, 0.55, 0.58) : Rgb(0.42, 0.42, 0.45));
        // The squares are 8 pixels, and min trims the last column and row to the image's edge.
        cairo_rectangle(cr, px + cx, py + cy, std::min(8, tw - cx), std::min(8, th - cy));
        cairo_fill(cr);
      }
    cairo_set_source_surface(cr, t.image, px, py);
    cairo_paint(cr);
    const size_t slash = t.name.rfind('/');
    const std::string file = slash == std::string::npos ? t.name : t.name.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "" : t.name.substr(0, slash);
    name.size = 11;
    while (name.size > 7 && textWidth(cr, file, name) > cellW - 6) name.size -= 0.5;
    drawText(cr, file, x + cellW / 2.0, y + 157, name);
    drawText(cr, folder + "  " + std::to_string(t.width) + " x " + std::to_string(t.height),
             x + cellW / 2.0, y + 171, detail);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  // The loop's own `file` has gone out of scope here, so this is the output path parameter. Any
  // write failure throws with that path.
  if (cairo_surface_write_to_png(s, file) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot write ") + file);
  cairo_surface_destroy(s);
}

}  // namespace resgen
