/*
 * Moves player 2's cursor with the mouse. Portraits are checked only while the current level is a
 * CharSelectClass in a two-player game and player 2 has not chosen. Hovering a portrait moves the
 * p2 arrow and p2Cursor; a left click stores the choice in the record and the level and shows the
 * stamp. Player 1's confirmed portrait is skipped.
 */
#include "game/screens/KELMIR_CharSelectMouseClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/screens/KELMIR_CharSelectClass.h"
#include "game/KELMIR_Keys.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"
#include "input/Input_Mouse.h"

QUILL_REGISTER_CLASS(CharSelectMouseClass, "CharSelectMouseClass")
KELMIR_REGISTER_SPRITE(CharSelectMouseClass);

using namespace MenuCursor;

void CharSelectMouseClass::ScriptUpdate(float dt)
{
    (void)dt;
    FollowMouse(this, false);
    PlayKeyed("mmenuselectsound", 1);
    GameRecord* record = Actors::RunningRecord();
    Quillworks::Game* running = Quillworks::Game::GetInstance();
    CharSelectClass* level = record && running ? dynamic_cast<CharSelectClass*>(running->GetCurrentLevel()) : nullptr;
    // Nothing is picked without a record, outside the selection level, in a one-player game, or
    // once player 2 has chosen.
    if (!level || !record->twoPlayers || level->p2Choice != -1)
        return;
    Quillworks::Sprite* arrow = FindSprite("p2arrow");
    const struct {
        const char* picture;
        float arrowX, stampX;
    } pictures[3] = {{"uldrascreen", -300, -330}, {"zubarkwelscreen", 40, 0}, {"torvinscreen", 370, 330}};
    for (int c = 0; c < 3; ++c) {
        if (!Touches(this, pictures[c].picture) || level->p1Choice == c)
            continue;
        PlayKeyed("mmenuselectsound", 1);
        level->p2Cursor = c;
        if (arrow)
            arrow->SetPositionX(pictures[c].arrowX);
        Input::Mouse* mouse = Input::GetMouse();
        if (mouse && mouse->IsTriggered(Buttons::Left)) {
            record->player2Character = c;
            level->p2Choice = c;
            if (Quillworks::Sprite* stamp = FindSprite("p2stamp")) {
                stamp->SetVisible(true);
                stamp->SetPositionX(pictures[c].stampX);
            }
            PlayKeyed("mmenuvalidatesound", 1);
        }
    }
}
