#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 70 to 79 in slot order. Rows 70 to 72 repeat row 4's three figure animations as
// single-animation actors. Rows 77 and 78 repeat the first animation of rows 55 and 41.
const ActorSpec rows[] = {
    {70, 1, {KELMIR_FIGURE("CS_DOZERO", 9)}},
    {71, 1, {KELMIR_FIGURE("MATH_DOZERO", 9)}},
    {72, 1, {KELMIR_FIGURE("ART_DOZERO", 10)}},
    {73, 1, {KELMIR_BOX("CREDITS", 1, 400, 300)}},
    {74, 1, {KELMIR_BOX("TORVIN", 1, 150, 225)}},
    {75, 1, {KELMIR_BOX("ULDRA", 1, 150, 225)}},
    {76, 1, {KELMIR_BOX("ZUBARKWEL", 1, 150, 225)}},
    {77, 1, {KELMIR_BOX("BI_LEVEL1", 2, 2, 2)}},
    {78, 1, {KELMIR_BOX("PR_LEVEL1", 2, 40, 40)}},
    {79, 1, {KELMIR_BOX("SELECTEDSTAMP", 1, 150, 225)}},
};
} // namespace

const ActorSpec* Group7(int& count)
{
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
