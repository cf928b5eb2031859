#include "game/screens/KELMIR_SplashSequence.h"

void SplashSequence::Start()
{
    m_timer = 40;
    m_phase = 1;
}

SplashSequence::Frame SplashSequence::Step(bool anyKey)
{
    Frame frame{false, {0, 0, 0, 0}, false};
    if (anyKey)
        m_phase = 7;
    if (m_timer < 0) {
        // A key pressed in this very frame already asked for the last phase:
        // stepping past it would leave the splash waiting for another key.
        if (m_phase < 7)
            ++m_phase;
        m_timer = (m_phase == 2 || m_phase == 5) ? 120 : 40;
        return frame;
    }
    const float fade = float(m_timer) / 40.0f;
    frame.setOpacities = m_phase <= 6;
    switch (m_phase) {
    case 1:
        frame.opacity[WhiteScreen] = fade;
        frame.opacity[MakerLogo] = 1;
        break;
    case 2:
        frame.opacity[MakerLogo] = 1;
        break;
    case 3:
        frame.opacity[MakerLogo] = fade;
        frame.opacity[BlackScreen] = 1;
        break;
    case 4:
        frame.opacity[BlackScreen] = fade;
        frame.opacity[TeamLogo] = 1;
        break;
    case 5:
        frame.opacity[TeamLogo] = 1;
        break;
    case 6:
        frame.opacity[TeamLogo] = fade;
        break;
    default:
        frame.requestMenu = true;
        break;
    }
    --m_timer;
    return frame;
}
