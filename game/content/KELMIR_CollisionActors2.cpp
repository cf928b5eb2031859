#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 20 to 29 in slot order. KELMIR_BOX takes half-sizes, so the 512 by 384 background rows
// span left -512 to right 512 and top 384 to bottom -384.
const ActorSpec rows[] = {
    {20, 1, {KELMIR_BOXC("ANDNOT_DEFAULT", 1, 11, 11, 11)}},
    {21, 1, {KELMIR_BOX("ACHIEVEMENT1", 2, 18, 17)}},
    {22, 1, {KELMIR_BOX("RESTART", 3, 60, 30)}},
    {23, 1, {KELMIR_BOX("RESUMEBUTTON", 3, 75, 30)}},
    {24, 1, {KELMIR_BOX("GAMESAVED", 1, 50, 50)}},
    {25, 1, {KELMIR_BOX("MOUSECURSOR", 1, 1, 1)}},
    {26, 1, {KELMIR_BOX("SOUNDBARBOUND", 1, 205, 15)}},
    {27, 1, {KELMIR_BOX("SOUNDBAR", 1, 200, 10)}},
    {28, 1, {KELMIR_BOX("BACKGROUND", 4, 512, 384)}},
    {29, 1, {KELMIR_BOX("TUTORIAL_BACKGROUND0", 4, 512, 384)}},
};
} // namespace

const ActorSpec* Group2(int& count)
{
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
