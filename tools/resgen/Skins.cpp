// The GUI's skins: a nine-piece element table (.gui) and its texture (.png)
// for the default button, radio button and form, the drop-down arrow
// overlays, and the skins and picture of the GUI main menu. Element
// rectangles are in texture pixels counted from the bottom edge, as the
// engine uploads pictures bottom row first.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {

// One element as drawn: its cell in cairo pixels (y down) and its guides
// (distances from the element's left and bottom edges).
struct Element {
  int x, y, w, h;
  float leftGuide, rightGuide, bottomGuide, topGuide;
  std::function<void(cairo_t*, int w, int h)> draw;
};

void writeSkin(Output& out, const std::string& name, int texW, int texH, const std::vector<Element>& elements) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texW, texH);
  cairo_t* cr = cairo_create(s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Bytes table;
  table.i32(int32_t(elements.size()));
  for (const Element& e : elements) {
    cairo_save(cr);
    cairo_rectangle(cr, e.x, e.y, e.w, e.h);
    cairo_clip(cr);
    cairo_translate(cr, e.x, e.y);
    e.draw(cr, e.w, e.h);
    cairo_restore(cr);
    table.f32(float(e.x));
    table.f32(float(texH - e.y - e.h));  // lower edge, counted from the bottom
    table.f32(float(e.w));
    table.f32(float(e.h));
    table.f32(e.leftGuide);
    table.f32(e.rightGuide);
    table.f32(e.bottomGuide);
    table.f32(e.topGuide);
  }
  cairo_destroy(cr);
  const std::string base = "Skins/" + name + "/" + name;
  out.png(base + ".png", s);
  out.bytes(base + ".gui", table.data);
  cairo_surface_destroy(s);
}

struct ButtonLook {
  Rgb top, bottom, border;
  double borderWidth, sink;
};

// The button's states in its element order: normal, pressed, hover,
// focused, disabled.
ButtonLook buttonLook(int element) {
  switch (element) {
    case 0: return {Rgb(0.24, 0.28, 0.46), Rgb(0.12, 0.13, 0.26), Rgb(0.55, 0.6, 0.85), 2, 0};
    case 1: return {Rgb(1.0, 0.86, 0.35), Rgb(0.92, 0.55, 0.12), pal::white, 2, 1};
    case 2: return {Rgb(0.40, 0.52, 0.95), Rgb(0.20, 0.25, 0.60), pal::gold, 2, 0};
    case 3: return {Rgb(0.24, 0.28, 0.46), Rgb(0.12, 0.13, 0.26), pal::gold, 3, 0};
    default: return {Rgb(0.36, 0.36, 0.38), Rgb(0.24, 0.24, 0.26), Rgb(0.48, 0.48, 0.5), 2, 0};
  }
}

void drawButtonElement(cairo_t* cr, int w, int h, int element) {
  const ButtonLook look = buttonLook(element);
  const double m = 2, y0 = m + look.sink;
  if (element != 1) {  // drop shadow, gone while pressed
    roundRect(cr, m, m + 2, w - 2 * m, h - 2 * m - 1, 7);
    setColor(cr, Rgb(0, 0, 0, 0.4));
    cairo_fill(cr);
  }
  roundRect(cr, m, y0, w - 2 * m, h - 2 * m - 2, 7);
  linearFillStroke(cr, 0, y0, look.top, 0, y0 + h - 2 * m, look.bottom, look.border, look.borderWidth);
  // Shine along the top edge, inside the corner pieces' rows.
  roundRect(cr, m + 4, y0 + 2.5, w - 2 * m - 8, 5, 2.5);
  setColor(cr, Rgb(1, 1, 1, element == 4 ? 0.08 : 0.22));
  cairo_fill(cr);
}

// Radio elements: five looks unchecked (focused, normal, disabled, hover,
// pressed), then the same five checked.
void drawRadioElement(cairo_t* cr, int w, int h, int element) {
  const int look = element % 5;
  const bool checked = element >= 5;
  const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 1;
  Rgb fill = pal::paper, ring = pal::steel, dot = Rgb(0.12, 0.18, 0.52);
  switch (look) {
    case 0: ring = pal::gold; break;                                   // focused
    case 2: fill = pal::mist.darker(0.25); ring = Rgb(0.5, 0.5, 0.52); dot = Rgb(0.45, 0.45, 0.48); break;
    case 3: fill = pal::white; ring = pal::exp; break;                 // hover
    case 4: fill = pal::mist; ring = Rgb(0.12, 0.18, 0.52); break;     // pressed
    default: break;
  }
  circlePath(cr, cx, cy, r);
  fillStroke(cr, fill, ring, look == 0 ? 2 : 1.4);
  if (checked) fillCircle(cr, cx, cy, r * 0.45, dot);
}

void drawCloseElement(cairo_t* cr, int w, int h, int state) {
  const Rgb body = state == 1 ? pal::danger.darker(0.3) : state == 2 ? pal::danger.lighter(0.25) : pal::danger;
  roundRect(cr, 1, 1, w - 2, h - 2, 4);
  linearFillStroke(cr, 0, 1, body.lighter(0.2), 0, h - 1, body.darker(0.2), pal::ink, 1.2);
  const double k = 5.5 + (state == 1 ? 0.5 : 0);
  cairo_move_to(cr, k, k);
  cairo_line_to(cr, w - k, h - k);
  cairo_move_to(cr, w - k, k);
  cairo_line_to(cr, k, h - k);
  setColor(cr, pal::white);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
}

// Frame pieces are drawn in light neutrals: forms tint them with their
// active or inactive colour.
void drawCaption(cairo_t* cr, int w, int h, const Rgb& trim) {
  roundRect(cr, 0.5, 0.5, w - 1, h + 8, 8);
  linearFillStroke(cr, 0, 0, pal::white, 0, h, pal::mist, pal::slate, 1);
  cairo_move_to(cr, 6, 3.5);
  cairo_line_to(cr, w - 6, 3.5);
  setColor(cr, trim);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, h - 1.5);
  cairo_line_to(cr, w, h - 1.5);
  setColor(cr, pal::steel);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void drawSideBorder(cairo_t* cr, int w, int h, bool left) {
  linearFill(cr, left ? 0 : w, 0, pal::mist.darker(0.1), left ? w : 0, 0, pal::white);
  cairo_paint(cr);
  const double edge = left ? 0.5 : w - 0.5;
  cairo_move_to(cr, edge, 0);
  cairo_line_to(cr, edge, h);
  setColor(cr, pal::slate);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void drawBottomBorder(cairo_t* cr, int w, int h) {
  roundRect(cr, 0.5, -8, w - 1, h + 7.5, 6);
  linearFillStroke(cr, 0, 0, pal::white, 0, h, pal::mist.darker(0.1), pal::slate, 1);
}

void drawComboArrow(cairo_t* cr, bool enabled) {
  cairo_move_to(cr, 3, 5);
  cairo_line_to(cr, 13, 5);
  cairo_line_to(cr, 8, 11.5);
  cairo_close_path(cr);
  fillStroke(cr, enabled ? pal::white : Rgb(0.6, 0.6, 0.62), enabled ? pal::ink : Rgb(0.35, 0.35, 0.38), 1.5);
}

// Caption, left, right and bottom borders, then the close button's normal,
// pressed and hover looks.
void writeFormSkin(Output& out, const char* name, const Rgb& trim) {
  std::vector<Element> elements;
  elements.push_back({0, 0, 64, 32, 12, 52, 8, 24, [trim](cairo_t* cr, int w, int h) { drawCaption(cr, w, h, trim); }});
  elements.push_back({72, 0, 8, 32, 0, 8, 4, 28, [](cairo_t* cr, int w, int h) { drawSideBorder(cr, w, h, true); }});
  elements.push_back({88, 0, 8, 32, 0, 8, 4, 28, [](cairo_t* cr, int w, int h) { drawSideBorder(cr, w, h, false); }});
  elements.push_back({0, 40, 64, 8, 8, 56, 0, 8, [](cairo_t* cr, int w, int h) { drawBottomBorder(cr, w, h); }});
  for (int i = 0; i < 3; ++i)
    elements.push_back({64 + i * 21, 40, 20, 20, 5, 15, 5, 15,
                        [i](cairo_t* cr, int w, int h) { drawCloseElement(cr, w, h, i); }});
  writeSkin(out, name, 128, 64, elements);
}

}  // namespace

void generateGuiSkins(Output& out) {
  // Button: 64 x 32 elements, 10-pixel borders, in a 2 x 3 grid.
  {
    std::vector<Element> elements;
    for (int i = 0; i < 5; ++i)
      elements.push_back({(i % 2) * 64, (i / 2) * 32, 64, 32, 10, 54, 10, 22,
                          [i](cairo_t* cr, int w, int h) { drawButtonElement(cr, w, h, i); }});
    writeSkin(out, "DefaultButtonSkin", 128, 128, elements);
  }
  // Radio button: 13 x 13 elements in 16-pixel cells, unchecked on the top
  // row and checked below.
  {
    std::vector<Element> elements;
    for (int i = 0; i < 10; ++i)
      elements.push_back({(i % 5) * 16 + 1, (i / 5) * 16 + 1, 13, 13, 4, 9, 4, 9,
                          [i](cairo_t* cr, int w, int h) { drawRadioElement(cr, w, h, i); }});
    writeSkin(out, "DefaultRadioButtonSkin", 128, 32, elements);
  }
  writeFormSkin(out, "DefaultFormSkin", Rgb(1, 1, 1, 0.9));
  // The GUI main menu's form: the same frame with a gold trim.
  writeFormSkin(out, "DefaultFormSkin0", pal::gold);
  // The GUI main menu's buttons, each element drawn at the button's size so
  // the lettering is never stretched. Elements: normal, pressed, hover,
  // focused, disabled.
  const struct {
    const char* skin;
    int w;
    const char* caption;
  } menuButtons[] = {
      {"newgamebutton0", 200, "NEW GAME"}, {"loadgamebutton0", 200, "LOAD GAME"}, {"quitbutton", 200, "QUIT"},
      {"1playerbutton0", 150, "1 PLAYER"}, {"2playerbutton0", 150, "2 PLAYERS"},  {"tutbutton0", 150, "TUTORIAL"},
      {"notutbutton0", 150, "NO TUTORIAL"},
  };
  const int looks[5] = {0, 2, 1, 4, 3};
  for (const auto& b : menuButtons) {
    const int w = b.w, h = 60;
    std::vector<Element> elements;
    for (int i = 0; i < 5; ++i) {
      const std::string caption = b.caption;
      const int look = looks[i];
      elements.push_back({(i % 2) * w, (i / 2) * h, w, h, 16, float(w - 16), 16, float(h - 16),
                          [caption, look](cairo_t* cr, int ew, int eh) { drawMenuButton(cr, ew, eh, look, caption); }});
    }
    writeSkin(out, b.skin, 2 * w, 3 * h, elements);
  }
  // The GUI main menu's background picture, the size of the form's client area.
  pictureFile(out, "Forms/mainmenu/mainmenu.png", 800, 180, [](cairo_t* cr) {
    roundRect(cr, 0, 0, 800, 180, 12);
    linearFill(cr, 0, 0, pal::slate, 0, 180, pal::night);
    roundRect(cr, 1, 1, 798, 178, 12);
    setColor(cr, pal::gold.withAlpha(0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle st;
    st.face = Face::SerifBold;
    st.size = 54;
    st.fill = pal::cream;
    st.outline = pal::ink;
    st.outlineWidth = 2;
    drawText(cr, "KELMIR", 640, 150, st);
  });
  pictureFile(out, "Skins/Overlays/ComboDown.png", 16, 16, [](cairo_t* cr) { drawComboArrow(cr, true); });
  pictureFile(out, "Skins/Overlays/ComboDownDisabled.png", 16, 16, [](cairo_t* cr) { drawComboArrow(cr, false); });
}

}  // namespace resgen
