/*
 * Moves the achievement box to the right while it stretches, drags a detection box along, and
 * shows frame 1 while a player stands inside that box. OnStart places a 60 by 60 box around the
 * start position.
 */
#include "game/level/KELMIR_Achievement2Class.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ActorSupport.h"

QUILL_REGISTER_CLASS(Achievement2Class, "Achievement2Class")
KELMIR_REGISTER_SPRITE(Achievement2Class);

Achievement2Class::Achievement2Class(const Achievement2Class& other) : Quillworks::Sprite(other)
{
    Reset();
    SetVisible(true);
    SetName("achievement2");
}

void Achievement2Class::Reset()
{
    m_growth = 0;
    m_direction = 0;
    m_right = m_top = m_left = m_bottom = 0;
    m_inside = false;
    m_speed = 0.32f;
}

void Achievement2Class::OnStart()
{
    Reset();
    m_right = GetPositionX() + 30;
    m_left = GetPositionX() - 30;
    m_top = GetPositionY() + 30;
    m_bottom = GetPositionY() - 30;
}

void Achievement2Class::ScriptUpdate(float dt)
{
    (void)dt;
    if (!Actors::MainLevelRunning() || GetName().compare("achievement2") != 0)
        return;
    // Growth rises by 0.01 a frame, so stretching and moving last about 1500 frames; the box edges
    // move at twice the sprite's 0.32 per frame.
    if (m_growth < 15) {
        SetRotationAngle(0);
        SetScaleX(m_growth);
        m_growth += 0.01f;
        SetPositionX(GetPositionX() + m_speed);
    }
    if (m_growth < 15) {
        m_right += 2 * m_speed;
        m_left += 2 * m_speed;
    }
    m_inside = false;
    for (const char* name : {"dozero1", "dozero2"}) {
        Quillworks::GameObject* p = Quillworks::FindObject<Quillworks::GameObject>(name);
        // A missing player is placed at 10000, far outside any box.
        const float x = p ? p->GetPositionX() : 10000.0f, y = p ? p->GetPositionY() : 10000.0f;
        if (m_left < x && x < m_right && m_bottom < y && y < m_top)
            m_inside = true;
    }
    SetCurrentFrameIndex(m_inside ? 1 : 0, false);
}
