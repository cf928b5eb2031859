#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 30 to 39 in slot order. Rows 32 to 34 keep several animations in one actor: BOSS_BASE
// and QUAD_DEAD carry only a box, the others a box and a circle. Row 39 pairs a 115 half-size box
// with a circle of radius 100, so the circle lies inside the box.
const ActorSpec rows[] = {
    {30, 1, {KELMIR_BOX("CS_BOMB", 1, 350, 350)}},
    {31, 1, {KELMIR_BOX("BOSSLASER", 1, 35, 35)}},
    {32, 4, {KELMIR_BOXC("BOSS_DEFAULT", 1, 60, 60, 60), KELMIR_BOXC("BOSS_SPECIAL", 3, 60, 60, 60),
             KELMIR_BOX("BOSS_BASE", 1, 75, 75), KELMIR_BOXC("BOSS_ATTACK", 1, 60, 60, 60)}},
    {33, 3, {KELMIR_BOXC("BOSS2_DEFAULT", 1, 55, 55, 55), KELMIR_BOXC("BOSS2_ATTACK", 1, 55, 55, 55),
             KELMIR_BOXC("BOSS2_SPECIAL", 2, 55, 55, 55)}},
    {34, 4, {KELMIR_BOXC("QUAD_DEFAULT", 1, 27, 27, 27), KELMIR_BOXC("QUAD_WEAK", 1, 27, 27, 27),
             KELMIR_BOX("QUAD_DEAD", 1, 32, 32), KELMIR_BOXC("QUAD_ATTACK", 1, 27, 27, 27)}},
    {35, 1, {KELMIR_BOX("ENEMYBLACKBAR", 1, 34, 3)}},
    {36, 1, {KELMIR_BOX("SQUAREBULLET", 1, 6, 6)}},
    {37, 1, {KELMIR_BOX("HIGHLIGHT", 1, 100, 100)}},
    {38, 1, {KELMIR_BOX("BOSS_BAR", 1, 155, 10)}},
    {39, 1, {KELMIR_BOXC("MATH_BOMB", 1, 115, 115, 100)}},
};
} // namespace

const ActorSpec* Group3(int& count)
{
    // Reports 10 rows.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
