// Buttons: three states in a 2 x 2 grid (idle, hover, chosen; the fourth
// cell shows a greyed-out button and is never used).
#include <algorithm>
#include <string>

#include "tools/resgen/Draw.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"
#include "tools/resgen/Sheet.h"

namespace resgen {

namespace {

// Body gradient top and bottom, border, caption fill and outline; lift moves the body down in
// pixels and is non-zero only for look 2.
struct ButtonLook {
  Rgb top, bottom, border, text, textOutline;
  double lift;  // pressed buttons sink
};

// Look 0 is idle, 1 hover, 2 chosen, and 4 is idle with a gold border for focus; 3 and any other
// value get the grey set shown in the sheet's fourth cell.
ButtonLook lookFor(int look) {
  switch (look) {
    case 0: return {Rgb(0.24, 0.28, 0.46), Rgb(0.12, 0.13, 0.26), Rgb(0.55, 0.6, 0.85), pal::cream, pal::ink, 0};
    case 1: return {Rgb(0.36, 0.46, 0.86), Rgb(0.18, 0.22, 0.52), pal::gold, pal::white, pal::ink, 0};
    case 2: return {Rgb(1.0, 0.86, 0.35), Rgb(0.92, 0.55, 0.12), pal::white, pal::ink, pal::cream, 2};
    case 4: return {Rgb(0.24, 0.28, 0.46), Rgb(0.12, 0.13, 0.26), pal::gold, pal::cream, pal::ink, 0};
    default: return {Rgb(0.32, 0.32, 0.35), Rgb(0.2, 0.2, 0.22), Rgb(0.45, 0.45, 0.48), Rgb(0.6, 0.6, 0.62), pal::ink, 0};
  }
}

// The cell index drawCells passes is used as the look, so cells 0 to 3 show looks 0 to 3.
void button(Output& out, const char* name, int w, int h, const std::string& caption) {
  Sheet sheet(name, 2, 2, w, h);
  sheet.drawCells([&](cairo_t* cr, int state) { drawMenuButton(cr, w, h, state, caption); });
  sheet.save(out);
}

}  // namespace

void drawMenuButton(cairo_t* cr, int w, int h, int look, const std::string& caption) {
  const ButtonLook l = lookFor(look);
  // For a 200 x 60 button the shadow spans y 6 to 59 and the idle body y 3 to 54. The chosen body,
  // lifted 2 and drawn without a shadow, spans y 5 to 56.
  const double m = 3, y0 = m + l.lift;
  if (look == 1 || look == 4) {  // hover glow; a thinner one for the focus
    roundRect(cr, 1, 1, w - 2, h - 2, h * 0.3);
    setColor(cr, pal::gold.withAlpha(look == 1 ? 0.35 : 0.2));
    cairo_fill(cr);
  }
  // Drop shadow, body, shine
  if (look != 2) {
    roundRect(cr, m, m + 3, w - 2 * m, h - 2 * m - 1, h * 0.25);
    setColor(cr, Rgb(0, 0, 0, 0.45));
    cairo_fill(cr);
  }
  roundRect(cr, m, y0, w - 2 * m, h - 2 * m - 3, h * 0.25);
  // Hover and focus get a 3 px border instead of 2.
  linearFillStroke(cr, 0, y0, l.top, 0, y0 + h - 2 * m, l.bottom, l.border, look == 1 || look == 4 ? 3 : 2);
  roundRect(cr, m + 4, y0 + 3, w - 2 * m - 8, (h - 2 * m) * 0.35, h * 0.15);
  setColor(cr, Rgb(1, 1, 1, look == 2 ? 0.35 : 0.15));
  cairo_fill(cr);

  TextStyle st;
  st.face = Face::SansBold;
  st.fill = l.text;
  st.outline = l.textOutline;
  st.outlineWidth = 1.6;
  st.size = std::min(h * 0.42, 26.0);
  // On a 150 px button the text gets 130 px; the loop below shrinks the caption by 0.5 until it
  // fits or reaches size 8.
  const double maxW = w - 2 * m - 14;
  while (st.size > 8 && textWidth(cr, caption, st) > maxW) st.size -= 0.5;
  // Baseline is the body centre plus 0.36 of the font size, e.g. 3 + 25.5 + 9.07 ≈ 37.6 for an
  // idle 60 px button at size 25.2.
  drawText(cr, caption, w / 2.0, y0 + (h - 2 * m - 3) / 2.0 + st.size * 0.36, st);
}

void generateButtonSheets(Output& out) {
  // Main menu
  button(out, "NEWGAMEBUTTON", 200, 60, "NEW GAME");
  button(out, "LOADGAMEBUTTON", 200, 60, "LOAD GAME");
  button(out, "QUITBUTTON", 200, 60, "QUIT");
  button(out, "CREDITSBUTTON", 200, 60, "CREDITS");
  button(out, "BIGFULLSCREEN", 200, 60, "FULL SCREEN");
  button(out, "PLAYER1BUTTON", 150, 60, "1 PLAYER");
  button(out, "PLAYER2BUTTON", 150, 60, "2 PLAYERS");
  button(out, "TUTORIALBUTTON", 150, 60, "TUTORIAL");
  button(out, "TUTORIALNOBUTTON", 150, 60, "NO TUTORIAL");
  button(out, "YESBUTTON", 150, 60, "YES");
  button(out, "NOBUTTON", 150, 60, "NO");
  // Pause and end-of-game menus
  button(out, "RESUMEBUTTON", 150, 60, "RESUME");
  button(out, "SMALLSAVE", 150, 60, "SAVE");
  button(out, "RETURNBUTTON", 150, 60, "MAIN MENU");
  button(out, "FULLSCREEN", 150, 60, "FULL SCREEN");
  button(out, "SMALLQUITBUTTON", 150, 60, "QUIT");
  button(out, "RESTART", 120, 60, "RESTART");
  button(out, "YESYES", 60, 60, "YES");
  button(out, "NONO", 60, 60, "NO");
}

}  // namespace resgen
