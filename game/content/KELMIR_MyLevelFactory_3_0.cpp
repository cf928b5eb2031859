// Splash: four full-screen pictures, the white one on top.
#include "game/content/KELMIR_ContentRows.h"

namespace Content {
namespace {
// Depth rises down the list from 0 to 3, so the white screen is on top, then the maker logo, the
// black screen and the team logo. All four are visible, playing and looping single-frame pictures.
const SpriteSpec sprites[] = {
    {"teamlogo", nullptr, 0, 0, 0, true, 1, 1, 0, 84, NoCollision, 0, false, -1, 0, true, true, 0, false, 1,
     {KELMIR_ANIM("TEAMLOGO", 1, 1, 1)}},
    {"blackscreen", nullptr, 0, 0, 1, true, 1, 1, 0, 85, NoCollision, 0, false, -1, 0, true, true, 0, false, 1,
     {KELMIR_ANIM("BLACKSCREEN", 1, 1, 1)}},
    {"makerlogo", nullptr, 0, 0, 2, true, 1, 1, 0, 86, NoCollision, 0, false, -1, 0, true, true, 0, false, 1,
     {KELMIR_ANIM("MAKERLOGO", 1, 1, 1)}},
    {"whitescreen", nullptr, 0, 0, 3, true, 1, 1, 0, 82, NoCollision, 0, false, -1, 0, true, true, 0, false, 1,
     {KELMIR_ANIM("WHITESCREEN", 1, 1, 1)}},
};
} // namespace

LayerSpec Level3Layer0()
{
    // Sprites only, with the last flag true.
    return LayerSpec{nullptr, 0, nullptr, 0, sprites, KELMIR_COUNT(sprites), nullptr, 0, true};
}
} // namespace Content
