#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 50 to 59 in slot order. Apart from the first animation of row 51, only row 53 here has a
// circle. Row 55's two animations grow from half-size 2 to 6.
const ActorSpec rows[] = {
    {50, 1, {KELMIR_BOX("BOMBS", 1, 25, 25)}},
    {51, 2, {KELMIR_BOXC("EXYOURNOT_DEFAULT", 1, 11, 11, 11), KELMIR_BOX("EXYOURNOT_ATTACK", 1, 32, 32)}},
    {52, 1, {KELMIR_BOX("ZAP", 1, 5, 5)}},
    {53, 1, {KELMIR_BOXC("TROLL", 1, 18, 18, 18)}},
    {54, 1, {KELMIR_BOX("TROLLLASER", 1, 14, 14)}},
    {55, 2, {KELMIR_BOX("BI_LEVEL1", 2, 2, 2), KELMIR_BOX("BI_LEVEL2", 2, 6, 6)}},
    {56, 1, {KELMIR_BOX("SPEECH", 5, 70, 40)}},
    {57, 1, {KELMIR_BOX("VECTOR", 1, 3, 3)}},
    {58, 1, {KELMIR_BOX("NEWGAMEBUTTON", 3, 100, 30)}},
    {59, 1, {KELMIR_BOX("LOADGAMEBUTTON", 3, 100, 30)}},
};
} // namespace

const ActorSpec* Group5(int& count)
{
    // Reports 10 rows.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
