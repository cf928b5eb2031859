#pragma once

#include "framework/Quillworks_Level.h"

// The level "CharSelect": player 1 picks with A, D and K, player 2 with the
// mouse; once everyone has chosen a white screen fades in and "level0"
// follows. Escape goes back to "Menu".
class CharSelectClass : public Quillworks::Level {
public:
    CharSelectClass() : p1Cursor(0), p2Cursor(0), p1Choice(-1), p2Choice(-1), fadeTimer(60) {}
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(CharSelectClass); }
    void OnStart() override;
    void OnEnd() override {}
    void ScriptUpdate(float dt) override;
    void UpdatePlayerOne();
    void UpdateFade();

    // Player 1's move: the character under the arrow after A (left) or D,
    // skipping player 2's confirmed character; -1 when the arrow stays.
    static int MoveLeft(int cursor, int p2Choice);
    static int MoveRight(int cursor, int p2Choice);
    static float ArrowX(int character);
    static float StampX(int character);

    int p1Cursor;
    int p2Cursor;
    int p1Choice;
    int p2Choice;
    int fadeTimer;
};
