#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Group 0's rows, slots 0 to 9 holding indices 0 to 9. Each gives its index, its animation count,
// then that many animation shorthands, so the count must match the entries listed.
const ActorSpec rows[] = {
    {0, 1, {KELMIR_BOX("PLAYERBAR", 1, 130, 85)}},
    {1, 1, {KELMIR_BOX("BOMBBAR", 1, 60, 8)}},
    {2, 1, {KELMIR_BOX("HEALTH_BAR", 1, 60, 8)}},
    {3, 1, {KELMIR_BOX("EXP_BAR", 1, 60, 8)}},
    {4, 3, {KELMIR_FIGURE("CS_DOZERO", 9), KELMIR_FIGURE("MATH_DOZERO", 9), KELMIR_FIGURE("ART_DOZERO", 10)}},
    {5, 1, {KELMIR_BOX("WARNING", 1, 128, 32)}},
    {6, 1, {KELMIR_BOX("PAUSEMENU", 1, 400, 300)}},
    {7, 1, {KELMIR_BOX("WINSCREEN", 1, 400, 300)}},
    {8, 1, {KELMIR_BOX("LOSESCREEN", 1, 400, 300)}},
    {9, 1, {KELMIR_BOX("SMALLQUITBUTTON", 3, 75, 30)}},
};
} // namespace

const ActorSpec* Group0(int& count)
{
    // Counts the array, so Group0 reports 10.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
