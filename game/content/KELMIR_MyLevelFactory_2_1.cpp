// Character selection, play layer: the background picture.
#include "game/content/KELMIR_ContentRows.h"

namespace Content {
namespace {
const SpriteSpec sprites[] = {
    {"selectbg", nullptr, 0, 0, -1, true, 1, 1, 0, 83, NoCollision, 0, false, -1, 0, false, false, 0, false, 1,
     {KELMIR_ANIM("CHARSELECTION", 1, 1, 1)}},
};
} // namespace

LayerSpec Level2Layer1()
{
    return LayerSpec{nullptr, 0, nullptr, 0, sprites, KELMIR_COUNT(sprites), nullptr, 0, false};
}
} // namespace Content
