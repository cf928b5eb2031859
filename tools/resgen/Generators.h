#pragma once
// Every family of generated resources; Main runs them in order.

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
void generateIcon(Output& out);
void generateSounds(Output& out);
void generateMusic(Output& out);

void writeContactSheet(const Output& out, const char* file);

}  // namespace resgen
