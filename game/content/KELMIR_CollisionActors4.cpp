#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 40 to 49 in slot order. Row 41 fills all five animation slots, with half-sizes growing
// by 20 from 40 to 120; a sixth entry would not fit the array. Row 45 repeats row 17's circle
// animation and adds a 32 by 32 attack box.
const ActorSpec rows[] = {
    {40, 1, {KELMIR_BOX("ACHIEVEMENT2", 2, 32, 32)}},
    {41, 5, {KELMIR_BOX("PR_LEVEL1", 2, 40, 40), KELMIR_BOX("PR_LEVEL2", 2, 60, 60), KELMIR_BOX("PR_LEVEL3", 2, 80, 80),
             KELMIR_BOX("PR_LEVEL4", 2, 100, 100), KELMIR_BOX("PR_LEVEL5", 2, 120, 120)}},
    {42, 1, {KELMIR_BOX("HEALTHPACK", 1, 14, 14)}},
    {43, 1, {KELMIR_BOX("BOSS_HPBAR", 1, 150, 5)}},
    {44, 1, {KELMIR_BOX("ENEMYHPBAR", 1, 32, 1)}},
    {45, 2, {KELMIR_BOXC("EXYOUR_DEFAULT", 1, 11, 11, 11), KELMIR_BOX("EXYOUR_ATTACK", 1, 32, 32)}},
    {46, 1, {KELMIR_BOX("P1SQUARE", 5, 18, 17)}},
    {47, 1, {KELMIR_BOX("P2SQUARE", 3, 18, 17)}},
    {48, 1, {KELMIR_BOX("MONSQUARE", 3, 18, 17)}},
    {49, 4, {KELMIR_BOXC("GEO_DEFAULT", 1, 18, 18, 18), KELMIR_BOXC("GEO_WEAK", 1, 18, 18, 18),
             KELMIR_BOX("GEO_DEAD", 1, 18, 18), KELMIR_BOXC("GEO_ATTACK", 2, 18, 18, 18)}},
};
} // namespace

const ActorSpec* Group4(int& count)
{
    // Reports 10 rows.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
