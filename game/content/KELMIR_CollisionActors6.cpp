#include "game/content/KELMIR_CollisionActorsRows.h"

namespace CollisionActors {
namespace {
// Indices 60 to 69 in slot order. The button rows have three frames each and half-size 75 or 100
// by 30. They are followed by the 400 by 300 main menu box, an 800 by 600 rectangle.
const ActorSpec rows[] = {
    {60, 1, {KELMIR_BOX("QUITBUTTON", 3, 100, 30)}},
    {61, 1, {KELMIR_BOX("CREDITSBUTTON", 3, 100, 30)}},
    {62, 1, {KELMIR_BOX("PLAYER1BUTTON", 3, 75, 30)}},
    {63, 1, {KELMIR_BOX("PLAYER2BUTTON", 3, 75, 30)}},
    {64, 1, {KELMIR_BOX("TUTORIALBUTTON", 3, 75, 30)}},
    {65, 1, {KELMIR_BOX("TUTORIALNOBUTTON", 3, 75, 30)}},
    {66, 1, {KELMIR_BOX("YESBUTTON", 3, 75, 30)}},
    {67, 1, {KELMIR_BOX("NOBUTTON", 3, 75, 30)}},
    {68, 1, {KELMIR_BOX("BIGFULLSCREEN", 3, 100, 30)}},
    {69, 1, {KELMIR_BOX("MAINMENU", 1, 400, 300)}},
};
} // namespace

const ActorSpec* Group6(int& count)
{
    // Reports 10 rows.
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

} // namespace CollisionActors
