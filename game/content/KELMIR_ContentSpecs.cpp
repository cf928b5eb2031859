/*
 * Maps a level and a layer to its row tables through a table of builder functions.
 */
#include "game/content/KELMIR_ContentSpecs.h"

#include "game/content/KELMIR_ContentRows.h"

namespace Content {

LayerSpec Layer(int level, int layer)
{
    using Builder = LayerSpec (*)();
    static const Builder builders[4][2] = {{Level0Layer0, Level0Layer1},
                                           {Level1Layer0, Level1Layer1},
                                           {Level2Layer0, Level2Layer1},
                                           {Level3Layer0, nullptr}};
    // Level 3 has no layer 1 and no level has a layer 2 here. Those cases, like any out-of-range
    // pair, give an empty spec whose hud flag is set only for layer 0.
    if (level < 0 || level > 3 || layer < 0 || layer > 1 || !builders[level][layer])
        return LayerSpec{nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, layer == 0};
    return builders[level][layer]();
}

} // namespace Content
