/*
 * Runs the character selection. Each update handles Escape, then player 1's keys, then the fade.
 * Characters are indexes 0 to 2, and p1Choice and p2Choice hold -1 until a choice is confirmed;
 * CharSelectMouseClass sets p2Choice. Once every player needed has chosen, fadeTimer counts 60
 * down to -1 while the white screen fades in, and then "level0" loads.
 */
#include "game/screens/KELMIR_CharSelectClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_Keys.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_LevelChange.h"

QUILL_REGISTER_CLASS(CharSelectClass, "CharSelectClass")

using namespace MenuCursor;

int CharSelectClass::MoveLeft(int c, int p)
{
    // From 1 the arrow goes left to 0 unless player 2 holds 0. From 2 it goes to 1, or jumps to 0
    // when player 2 holds 1. Any other case stays.
    if (c == 1 && p != 0)
        return 0;
    if (c == 2)
        return p == 1 ? 0 : 1;
    return -1;
}

int CharSelectClass::MoveRight(int c, int p)
{
    // Mirrors MoveLeft: from 0 with player 2 holding 1 the arrow jumps to 2.
    if (c == 1 && p != 2)
        return 2;
    if (c == 0)
        return p == 1 ? 2 : 1;
    return -1;
}

float CharSelectClass::ArrowX(int character)
{
    // The index must be 0 to 2; nothing checks it.
    const float x[3] = {-370, -40, 300};
    return x[character];
}

float CharSelectClass::StampX(int character)
{
    const float x[3] = {-330, 0, 330};
    return x[character];
}

void CharSelectClass::OnStart()
{
    p1Cursor = 0;
    p2Cursor = 0;
    p1Choice = -1;
    p2Choice = -1;
    const GameRecord* record = Actors::RunningRecord();
    // Without a record both markers for player 2 stay visible.
    if (record && !record->twoPlayers) {
        Show("p2arrow", false);
        // Player 2's cursor, by its class's name: the cursor knows this screen.
        if (auto* cursor = Actors::FindOfClass<Quillworks::GameObject>("mousecursor", "CharSelectMouseClass"))
            cursor->SetVisible(false);
    }
    fadeTimer = 60;
}

void CharSelectClass::ScriptUpdate(float dt)
{
    (void)dt;
    if (KeyTriggered(Keys::Escape))
        LevelChange::GoTo("Menu");
    UpdatePlayerOne();
    UpdateFade();
}

void CharSelectClass::UpdatePlayerOne()
{
    Quillworks::Sprite* arrow = FindSprite("p1arrow");
    if (p1Choice != -1)
        return;
    const int keys[2] = {Keys::A, Keys::D};
    for (int k = 0; k < 2; ++k) {
        if (!KeyTriggered(keys[k]))
            continue;
        PlayKeyed("mmenuselectsound", 13);
        const int moved = k == 0 ? MoveLeft(p1Cursor, p2Choice) : MoveRight(p1Cursor, p2Choice);
        if (moved >= 0) {
            p1Cursor = moved;
            if (arrow)
                arrow->SetPositionX(ArrowX(moved));
        }
    }
    if (KeyTriggered(Keys::K)) {
        PlayKeyed("mmenuvalidatesound", 13);
        // Player 1 cannot confirm the character player 2 already holds; a -1 p2Choice never
        // blocks.
        if (p1Cursor != p2Choice) {
            if (GameRecord* record = Actors::RunningRecord())
                record->player1Character = p1Cursor;
            p1Choice = p1Cursor;
            if (Quillworks::Sprite* stamp = FindSprite("p1stamp")) {
                stamp->SetVisible(true);
                stamp->SetPositionX(StampX(p1Cursor));
            }
        }
    }
}

void CharSelectClass::UpdateFade()
{
    const GameRecord* record = Actors::RunningRecord();
    const bool two = record && record->twoPlayers;
    // Player 2 is waited for only in a two-player game.
    if (p1Choice == -1 || (two && p2Choice == -1))
        return;
    // Opacity climbs from 0 at 60 to 1 at 0; the extra tick to -1 makes the fade last 61 updates
    // before the level change.
    if (fadeTimer >= 0) {
        if (Quillworks::Sprite* white = FindSprite("whitescreen"))
            white->SetOpacity(1.0f - float(fadeTimer) / 60.0f);
        --fadeTimer;
        return;
    }
    LevelChange::GoTo("level0");
}
