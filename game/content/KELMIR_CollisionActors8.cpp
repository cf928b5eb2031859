#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 80 to 86: this last group holds only seven rows, which ends the list at Count 87.
const ActorSpec rows[] = {
    {80, 1, {KELMIR_BOX("P1POINTER", 1, 27, 45)}},
    {81, 1, {KELMIR_BOX("P2POINTER", 1, 27, 45)}},
    {82, 1, {KELMIR_BOX("WHITESCREEN", 1, 512, 384)}},
    {83, 1, {KELMIR_BOX("CHARSELECTION", 1, 425, 320)}},
    {84, 1, {KELMIR_BOX("TEAMLOGO", 1, 512, 384)}},
    {85, 1, {KELMIR_BOX("BLACKSCREEN", 1, 512, 384)}},
    {86, 1, {KELMIR_BOX("MAKERLOGO", 1, 512, 384)}},
};
} // namespace

const ActorSpec* Group8(int& count)
{
    // Reports 7, not 10.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
