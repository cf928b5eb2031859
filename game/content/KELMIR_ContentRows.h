/*
 * Shorthands and declarations for the per-level layer tables that Content::Layer dispatches to.
 */
#pragma once

#include "game/content/KELMIR_ContentRecords.h"

// Shorthands for the content rows.
#define KELMIR_ANIM(image, columns, rows, frames) {image, columns, rows, frames}
// Element count of a real array; a pointer argument would give a wrong count.
#define KELMIR_COUNT(array) int(sizeof(array) / sizeof((array)[0]))

namespace Content {
LayerSpec Level0Layer0();
LayerSpec Level0Layer1();
LayerSpec Level1Layer0();
LayerSpec Level1Layer1();
LayerSpec Level2Layer0();
LayerSpec Level2Layer1();
LayerSpec Level3Layer0();
} // namespace Content
