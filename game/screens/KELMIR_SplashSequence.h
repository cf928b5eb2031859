#pragma once

// The splash's timed fades between four full-screen pictures, as plain
// state: each Step is one frame and says how opaque each picture is and
// whether the menu should be asked for.
class SplashSequence {
public:
    enum Picture { WhiteScreen, MakerLogo, BlackScreen, TeamLogo, PictureCount };

    SplashSequence() { Start(); }
    void Start();

    struct Frame {
        bool setOpacities;             // false in a frame that only changes phase
        float opacity[PictureCount];
        bool requestMenu;
    };
    // One frame; `anyKey` is whether any key is down.
    Frame Step(bool anyKey);

    int GetPhase() const { return m_phase; }
    int GetTimer() const { return m_timer; }

private:
    int m_timer;
    int m_phase;
};
