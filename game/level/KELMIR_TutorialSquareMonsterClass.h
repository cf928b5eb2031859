/*
 * Declares the monster pad: a sprite holding a 60-frame hold length, a countdown, and touched and
 * cooling flags. All of them reset on construction, copy and OnStart. While cooling, its update
 * counts down instead of testing for players.
 */
#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// The tutorial's monster pad: while a player stands on it, a harmless
// practice enemy appears every 61 frames.
class TutorialSquareMonsterClass : public Quillworks::Sprite {
public:
    TutorialSquareMonsterClass() { Reset(); }
    explicit TutorialSquareMonsterClass(const AnimationList& animations) : Quillworks::Sprite(animations) { Reset(); }
    TutorialSquareMonsterClass(const TutorialSquareMonsterClass& other) : Quillworks::Sprite(other) { Reset(); }
    Core::Object* Clone() const override { return new TutorialSquareMonsterClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(TutorialSquareMonsterClass); }
    void OnStart() override { Reset(); }
    void ScriptUpdate(float dt) override;

private:
    void Reset()
    {
        m_hold = 60;
        m_countdown = 60;
        m_touched = false;
        m_cooling = false;
    }
    // Serves as the hold count while not cooling and as the cooldown while cooling; both start
    // from m_hold.
    int m_countdown;
    int m_hold;
    bool m_touched;
    bool m_cooling;
};
