#pragma once

class BotSight;
struct BotSeen;

// The second boss's volleys told by its lasers as they leave it: the
// spiral's turn 30 degrees from one to the next, the aimed ones all fly one
// way. Frames are the sight's.
class BotVolleys {
public:
    BotVolleys();

    // Forgets the lasers seen and the volleys' frames (a new boss).
    void Reset();
    // Once a frame, with the boss as seen: takes the lasers that left it.
    void See(const BotSeen& boss, const BotSight& sight);

    // Frames of the last laser of each volley, -1000 before any.
    int LastSpiral() const { return m_lastSpiral; }
    int LastAimed() const { return m_lastAimed; }
    // The first laser of the last aimed volley after a spiral.
    int FirstAimed() const { return m_firstAimed; }
    // The first laser of the last spiral.
    int SpiralStart() const { return m_spiralStart; }
    float NewestAngle() const { return m_newestAngle; }

private:
    int m_newest; // the newest laser seen leave the boss
    float m_newestAngle;
    int m_newestFrame;
    int m_lastSpiral, m_lastAimed;
    int m_firstAimed;
    int m_spiralStart;
};
