#pragma once

#include "framework/Quillworks_Level.h"
#include "game/screens/KELMIR_SplashSequence.h"

// The level "Splash": fades four pictures in turn, then asks for "Menu";
// any key skips ahead.
class SplashScreenClass : public Quillworks::Level {
public:
    SplashScreenClass() {}
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(SplashScreenClass); }
    void OnStart() override;
    void OnEnd() override {}
    void ScriptUpdate(float dt) override;
    void UpdateSequence(bool anyKey);

    const SplashSequence& GetSequence() const { return m_sequence; }

private:
    SplashSequence m_sequence;
};
