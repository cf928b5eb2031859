// Particle textures: white or light shapes that the particle systems tint.
#include <cmath>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {
void digit(cairo_t* cr, const char* d, double s) {
  glow(cr, s / 2, s / 2, s / 2, Rgb(1, 1, 1, 0.5));
  TextStyle st;
  st.face = Face::MonoBold;
  st.size = s * 0.8;
  st.fill = pal::white;
  drawText(cr, d, s / 2, s * 0.78, st);
}
}  // namespace

void generateParticleTextures(Output& out) {
  const std::string dir = "ParticleSystems/";
  pictureFile(out, dir + "Particle_Texture.png", 32, 32, [](cairo_t* cr) {
    glow(cr, 16, 16, 16, pal::white);
    fillCircle(cr, 16, 16, 4, pal::white);
  });
  // The evasion after-images are the enemies' own pictures and their mirrors.
  pictureFile(out, dir + "TROLL.png", 36, 36, [](cairo_t* cr) { drawTrollPicture(cr, 36, false); });
  pictureFile(out, dir + "TROLLleft.png", 36, 36, [](cairo_t* cr) { drawTrollPicture(cr, 36, true); });
  pictureFile(out, dir + "ANDNOT_DEFAULT.png", 22, 22, [](cairo_t* cr) { drawNandPicture(cr, 22, false); });
  pictureFile(out, dir + "ANDNOT_LEFT.png", 22, 22, [](cairo_t* cr) { drawNandPicture(cr, 22, true); });
  // Flame dots: a one and a zero.
  pictureFile(out, dir + "test.png", 16, 16, [](cairo_t* cr) { digit(cr, "1", 16); });
  pictureFile(out, dir + "test0.png", 16, 16, [](cairo_t* cr) { digit(cr, "0", 16); });
  // Flame hits: sparks.
  pictureFile(out, dir + "test00.png", 16, 16, [](cairo_t* cr) {
    glow(cr, 8, 8, 8, Rgb(1, 1, 1, 0.7));
    starPath(cr, 8, 8, 7.5, 2.2, 4, 0);
    setColor(cr, pal::white);
    cairo_fill(cr);
  });
  pictureFile(out, dir + "test1.png", 16, 16, [](cairo_t* cr) {
    glow(cr, 8, 8, 8, Rgb(1, 1, 1, 0.7));
    starPath(cr, 8, 8, 7.5, 2.5, 5, 0.3);
    setColor(cr, pal::white);
    cairo_fill(cr);
  });
  // Overclock glow: a soft puff and a small ring.
  pictureFile(out, dir + "Animation0.png", 24, 24, [](cairo_t* cr) {
    glow(cr, 12, 12, 12, pal::white);
  });
  pictureFile(out, dir + "Animation1.png", 24, 24, [](cairo_t* cr) {
    glow(cr, 12, 12, 12, Rgb(1, 1, 1, 0.4));
    ringCircle(cr, 12, 12, 7, pal::white, 2.5);
  });
}

}  // namespace resgen
