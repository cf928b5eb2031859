// Main menu, play layer: the help and copyright lines, the menu picture, the
// smiley masters and the credits picture.
#include "game/content/KELMIR_ContentRows.h"

namespace Content {
namespace {
// Both lines use STATUS_FONT, which the resource check expects as
// Resources\Fonts\STATUS_FONT\STATUS_FONT with a .png and a .fbf.
const TextSpec texts[] = {
    {"soundtext", nullptr, "STATUS_FONT", "Press 0 to toggle mute Press - or + for volume control", -184, -290,
     true, 0.01f, 1},
    {"copyrightext", nullptr, "STATUS_FONT", "KELMIR (c) 2026 The KELMIR team. All rights reserved.", -385, 269,
     true, 0.01f, 1},
};

// The three smiley masters start hidden, share MenuDozeroClass and start at frame 3. Their sheets
// are 3 by 3 with 9 frames, except ART_DOZERO at 4 by 3 with 10. The same sheets and actors 70 to
// 72 back the holders and attack figures on the selection screen.
const SpriteSpec sprites[] = {
    {"bg_mainmenu", nullptr, 0, 0, 0, true, 1, 1, 0, 69, NoCollision, 0, false, -1, 0, false, false, 0, false, 1,
     {KELMIR_ANIM("MAINMENU", 1, 1, 1)}},
    {"msmiley1", "MenuDozeroClass", -600, 300, 0, false, 1, 0.6f, 0, 70, NoCollision, 0, false, 1, 0, false,
     false, 3, false, 1, {KELMIR_ANIM("CS_DOZERO", 3, 3, 9)}},
    {"msmiley2", "MenuDozeroClass", -600, 200, 0, false, 1, 0.6f, 0, 71, NoCollision, 0, false, 1, 0, false,
     false, 3, false, 1, {KELMIR_ANIM("MATH_DOZERO", 3, 3, 9)}},
    {"msmiley3", "MenuDozeroClass", -600, 100, 0, false, 1, 0.6f, 0, 72, NoCollision, 0, false, 1, 0, false,
     false, 3, false, 1, {KELMIR_ANIM("ART_DOZERO", 4, 3, 10)}},
    {"creditsbg", nullptr, 0, 0, 0, false, 1, 1, 0, 73, NoCollision, 0, false, -1, 0, false, false, 0, false, 1,
     {KELMIR_ANIM("CREDITS", 1, 1, 1)}},
};
} // namespace

LayerSpec Level1Layer1()
{
    // Texts and sprites only, with no sounds, and the last flag false.
    return LayerSpec{texts, KELMIR_COUNT(texts), nullptr, 0, sprites, KELMIR_COUNT(sprites), nullptr, 0, false};
}
} // namespace Content
