#pragma once

#include <string>
#include <vector>

// Reads every resource file the game names, before the game starts, so that
// a missing or damaged one is named instead of showing as a blank sprite or
// a silent sound. Needed: the pictures (sprite sheets, particle textures),
// the fonts, the menu's path files, the GUI menu form's skins and picture,
// and the window's icon. Optional: the sounds, the music and the layers'
// collision texts, which only make the game quieter or add no shape.
//
// Pictures are read for their structure only: decoding them all would make
// the start many times slower. One damaged inside its compressed data is
// named when a level decodes it (Undecoded).
class ResourceCheck {
public:
    struct Problem {
        std::string path;   // engine path below the game's folder
        std::string reason; // "missing or unreadable", "damaged", ...
        bool needed;
    };

    // The window's icon, below the game's folder: checked here, set by MyGame.
    static const char* IconFile() { return "\\Resources\\GameIcon\\GameIcon.ico"; }

    // The problems of the resources below `directory`, needed ones first.
    static std::vector<Problem> Run(const std::string& directory);

    // The pictures a level needed that did not decode (full engine paths,
    // as the level factory lists them), as needed problems.
    static std::vector<Problem> Undecoded(const std::string& directory, const std::vector<std::string>& files);

    enum When { AtStart, InPlay };

    // Names every problem on stderr; when a needed resource is among them,
    // shows them in a message box too (printed instead when headless) and
    // returns false: the game must not start, or not go on.
    static bool Report(const std::vector<Problem>& problems, When when = AtStart);
};
