#pragma once

#include <string>
#include <vector>

// Reads every resource file the game's levels name, before the game starts,
// so that a missing or damaged one is named instead of showing as a blank
// sprite or a silent sound. Needed: the pictures (sprite sheets, particle
// textures), the fonts and the menu's path files, without which the game
// cannot be seen or played. Optional: the sounds, the music and the layers'
// collision texts, which only make the game quieter or add no shape.
class ResourceCheck {
public:
    struct Problem {
        std::string path;   // engine path below the game's folder
        std::string reason; // "missing or unreadable", "damaged", ...
        bool needed;
    };

    // The problems of the resources below `directory`, needed ones first.
    static std::vector<Problem> Run(const std::string& directory);

    // Names every problem on stderr; when a needed resource is among them,
    // shows them in a message box too (printed instead when headless) and
    // returns false: the game must not start.
    static bool Report(const std::vector<Problem>& problems);
};
