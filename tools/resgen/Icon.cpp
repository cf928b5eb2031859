// The window icon (PNG images inside an ICO container) and the GUI's loose
// pictures: its arrow cursor and the plain white and grey textures.
#include <cairo.h>

#include <vector>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Heroes.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {
cairo_surface_t* iconImage(int size) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  const double k = size / 64.0;
  cairo_scale(cr, k, k);
  roundRect(cr, 2, 2, 60, 60, 14);
  linearFill(cr, 0, 2, pal::slate, 0, 62, pal::night);
  roundRect(cr, 2, 2, 60, 60, 14);
  setColor(cr, pal::gold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  drawHero(cr, 32, 36, 19, Hero::Uldra, Pose::Front);
  cairo_destroy(cr);
  return s;
}
}  // namespace

void generateIcon(Output& out) {
  const int sizes[] = {256, 48, 32};
  std::vector<std::vector<uint8_t>> pngs;
  for (int size : sizes) {
    cairo_surface_t* s = iconImage(size);
    pngs.push_back(Output::encodePng(s));
    if (size == sizes[0]) out.thumbnail("GameIcon/GameIcon.ico", s);
    cairo_surface_destroy(s);
  }
  Bytes b;
  b.u16(0);  // reserved
  b.u16(1);  // icon
  b.u16(uint16_t(pngs.size()));
  uint32_t offset = 6 + 16 * uint32_t(pngs.size());
  for (size_t i = 0; i < pngs.size(); ++i) {
    b.u8(uint8_t(sizes[i] >= 256 ? 0 : sizes[i]));  // 0 means 256
    b.u8(uint8_t(sizes[i] >= 256 ? 0 : sizes[i]));
    b.u8(0);   // no palette
    b.u8(0);   // reserved
    b.u16(1);  // colour planes
    b.u16(32); // bits per pixel
    b.u32(uint32_t(pngs[i].size()));
    b.u32(offset);
    offset += uint32_t(pngs[i].size());
  }
  for (const auto& p : pngs) b.append(p);
  out.bytes("GameIcon/GameIcon.ico", b.data);
}

void generateGuiPictures(Output& out) {
  // Hot spot (0, 32): the tip at the top-left of a 32 x 32 picture.
  pictureFile(out, "Cursors/Arrow.png", 32, 32, [](cairo_t* cr) {
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, 2, 26);
    cairo_line_to(cr, 8.5, 20);
    cairo_line_to(cr, 13, 29);
    cairo_line_to(cr, 17, 27);
    cairo_line_to(cr, 12.5, 18.5);
    cairo_line_to(cr, 21, 18);
    cairo_close_path(cr);
    fillStroke(cr, pal::white, pal::ink, 2);
  });
  pictureFile(out, "Skins/White.png", 16, 16, [](cairo_t* cr) {
    setColor(cr, pal::white);
    cairo_paint(cr);
  });
  pictureFile(out, "Skins/Gray.png", 16, 16, [](cairo_t* cr) {
    setColor(cr, Rgb(0.5, 0.5, 0.52));
    cairo_paint(cr);
  });
}

}  // namespace resgen
