#pragma once
// Every family of generated resources; Main runs them in order.

#include <cairo.h>

#include <string>

namespace resgen {

class Output;

void generateFonts(Output& out);
void generateCharacterSheets(Output& out);
void generateEnemySheets(Output& out);
void generateShotSheets(Output& out);
void generateHudSheets(Output& out);
void generateButtonSheets(Output& out);
void generateScreens(Output& out);
void generateParticleTextures(Output& out);
void generateDataFiles(Output& out);  // curves, layer collisions
void generateGuiPictures(Output& out);
void generateGuiSkins(Output& out);  // skins and overlays of the GUI controls
void generateIcon(Output& out);
void generateSounds(Output& out);
void generateMusic(Output& out);

void writeContactSheet(const Output& out, const char* file);

// Enemy pictures of width w (facing +x, or -x when mirrored), drawn by the
// enemy sheets and again for the particles' evasion after-images.
void drawTrollPicture(cairo_t* cr, double w, bool mirrored);
void drawNandPicture(cairo_t* cr, double w, bool mirrored);

// A lettered menu button filling w x h, shared by the sprite menus and the GUI
// menu's skins. Looks: 0 idle, 1 hover, 2 chosen, 3 greyed out, 4 focused.
void drawMenuButton(cairo_t* cr, int w, int h, int look, const std::string& caption);

}  // namespace resgen
