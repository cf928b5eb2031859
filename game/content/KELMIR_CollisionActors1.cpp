#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 10 to 19, one per slot in order, since Spec rejects a row whose index is not 10 plus its
// position. The KELMIR_BOXC rows carry an 11 by 11 half-size box with a centred circle of radius
// 11.
const ActorSpec rows[] = {
    {10, 1, {KELMIR_BOX("RETURNBUTTON", 3, 75, 30)}},
    {11, 1, {KELMIR_BOX("SMALLSAVE", 3, 75, 30)}},
    {12, 1, {KELMIR_BOX("YESYES", 3, 30, 30)}},
    {13, 1, {KELMIR_BOX("NONO", 3, 30, 30)}},
    {14, 1, {KELMIR_BOX("FULLSCREEN", 3, 75, 30)}},
    {15, 1, {KELMIR_BOX("GEO_DEAD", 1, 18, 18)}},
    {16, 1, {KELMIR_BOX("QUAD_DEAD", 1, 32, 32)}},
    {17, 1, {KELMIR_BOXC("EXYOUR_DEFAULT", 1, 11, 11, 11)}},
    {18, 1, {KELMIR_BOXC("AND_DEFAULT", 1, 11, 11, 11)}},
    {19, 1, {KELMIR_BOXC("EXYOURNOT_DEFAULT", 1, 11, 11, 11)}},
};
} // namespace

const ActorSpec* Group1(int& count)
{
    // Reports the 10 rows above.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
