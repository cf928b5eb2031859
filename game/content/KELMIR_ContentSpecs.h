#pragma once

#include "game/content/KELMIR_ContentRecords.h"

namespace Content {

// The content of layer `layer` (0..2) of level `level` (0..3).
LayerSpec Layer(int level, int layer);

} // namespace Content
