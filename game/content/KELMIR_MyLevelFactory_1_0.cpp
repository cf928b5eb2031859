// Main menu, HUD layer: the menu sounds, the buttons, the cursor and the volume bar.
#include "game/content/KELMIR_ContentRows.h"

namespace Content {
namespace {
// Each row's third field is the file name the resource check looks for under Resources\Sounds. The
// character selection layer uses the same three sound names with _1 files, so the two menus point
// at separate files.
const SoundSpec sounds[] = {
    {"mmenuselectsound", "MenuSoundClass", "mmenuselectsound_0.wav", 0, -635, -425, 1, 1},
    {"mmenuvalidatesound", "MenuSoundClass", "mmenuvalidatesound_0.wav", 0, -760, -430, 1, 1},
    {"mmenubacksound", "MenuSoundClass", "mmenubacksound_0.wav", 0, -899, -432, 1, 1},
};

// By the field order shown in KELMIR_CS_SPRITE, every button has no class, depth -0.1, opacity 1
// and rectangle collision of 4. It shows a 3-frame sheet cut into 2 columns and 2 rows, stopped at
// frame 0 and not looping.
#define KELMIR_BUTTON(name, image, x, y, visible, actor)                                             \
    {name, nullptr, x, y, -0.1f, visible, 1, 1, 0, actor, RectangleCollision, 4, false, -1, 0, false, \
     false, 0, false, 1, {KELMIR_ANIM(image, 2, 2, 3)}}

// Only the first four buttons and the full-screen button start visible. The load player buttons
// reuse the new player buttons' pictures and actor numbers 62 and 63, one row lower (y -270
// instead of -208).
const SpriteSpec sprites[] = {
    KELMIR_BUTTON("newgamebutton", "NEWGAMEBUTTON", -380, -208, true, 58),
    KELMIR_BUTTON("loadgamebutton", "LOADGAMEBUTTON", -380, -270, true, 59),
    KELMIR_BUTTON("quitbutton", "QUITBUTTON", -380, -332, true, 60),
    KELMIR_BUTTON("creditsbutton", "CREDITSBUTTON", 380, -332, true, 61),
    KELMIR_BUTTON("new1pbutton", "PLAYER1BUTTON", -182, -208, false, 62),
    KELMIR_BUTTON("new2pbutton", "PLAYER2BUTTON", -30, -208, false, 63),
    KELMIR_BUTTON("newtutbutton", "TUTORIALBUTTON", 122, -208, false, 64),
    KELMIR_BUTTON("newnotutbutton", "TUTORIALNOBUTTON", 274, -208, false, 65),
    KELMIR_BUTTON("load1pbutton", "PLAYER1BUTTON", -182, -270, false, 62),
    KELMIR_BUTTON("load2pbutton", "PLAYER2BUTTON", -30, -270, false, 63),
    KELMIR_BUTTON("yesbutton", "YESBUTTON", -182, -332, false, 66),
    KELMIR_BUTTON("nobutton", "NOBUTTON", -30, -332, false, 67),
    KELMIR_BUTTON("fullscreenbutton", "BIGFULLSCREEN", 380, -270, true, 68),
    {"mousecursor", "MainMenuMouseClass", 0, 0, 0, true, 1, 1, 0, 25, RectangleCollision, 4, true, -1, 0, true,
     true, 0, false, 1, {KELMIR_ANIM("MOUSECURSOR", 1, 1, 1)}},
    {"soundbar", "SoundBarClass", 0, -310, 0, false, 1, 1, 0, 27, NoCollision, 0, false, -1, 0, false, false, 0,
     false, 1, {KELMIR_ANIM("SOUNDBAR", 1, 1, 1)}},
    {"soundbarbound", nullptr, 0, -310, 0, false, 1, 1, 0, 26, NoCollision, 0, false, -1, 0, false, false, 0,
     false, 1, {KELMIR_ANIM("SOUNDBARBOUND", 1, 1, 1)}},
};
} // namespace

LayerSpec Level1Layer0()
{
    // This layer has no texts and no fourth list; the sounds and sprites go in with their counts,
    // and the last flag is true, as in the other HUD layers here.
    return LayerSpec{nullptr, 0, sounds, KELMIR_COUNT(sounds), sprites, KELMIR_COUNT(sprites), nullptr, 0, true};
}
} // namespace Content
