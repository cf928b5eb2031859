// resgen: writes the game's Resources tree.
//   resgen OUTPUT_DIR [--manifest FILE] [--contact-sheet FILE.png]
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/resgen/Generators.h"
#include "tools/resgen/Output.h"

namespace {
int usage() {
  std::fprintf(stderr, "usage: resgen OUTPUT_DIR [--manifest FILE] [--contact-sheet FILE.png]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string root, manifest, contact;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option takes the next argument as its value only when one remains; a trailing
    // "--manifest" with nothing after it starts with '-', so it falls through to the usage error.
    if ((arg == "--manifest" || arg == "--contact-sheet") && i + 1 < argc) {
      (arg == "--manifest" ? manifest : contact) = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && root.empty()) {
      // The first argument not starting with '-' becomes the root; a second such argument or any
      // unknown option returns exit status 2 through usage.
      root = arg;
    } else {
      return usage();
    }
  }
  if (root.empty()) return usage();

  try {
    // Thumbnails are kept only when a contact sheet was requested. The generators below then run
    // in this fixed order, all writing through this one Output.
    resgen::Output out(root, !contact.empty());
    resgen::generateFonts(out);
    resgen::generateCharacterSheets(out);
    resgen::generateEnemySheets(out);
    resgen::generateShotSheets(out);
    resgen::generateHudSheets(out);
    resgen::generateButtonSheets(out);
    resgen::generateScreens(out);
    resgen::generateParticleTextures(out);
    resgen::generateGuiPictures(out);
    resgen::generateGuiSkins(out);
    resgen::generateIcon(out);
    resgen::generateDataFiles(out);
    resgen::generateSounds(out);
    resgen::generateMusic(out);

    // The manifest is written after every generator has run, one relative path per line, in the
    // order Output recorded them.
    if (!manifest.empty()) {
      std::ofstream m(manifest, std::ios::trunc);
      for (const std::string& f : out.files()) m << f << '\n';
      if (!m) throw std::runtime_error("cannot write " + manifest);
    }
    if (!contact.empty()) resgen::writeContactSheet(out, contact.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "resgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
