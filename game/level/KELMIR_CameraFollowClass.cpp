/*
 * Keeps the main-level camera on the players: ScriptUpdate gathers the positions of dozero1 and
 * dozero2, Follow picks a target, and GoTo clamps it into the box set by SetLimits. One player is
 * followed; two are framed at their midpoint with a field of view that widens with their distance;
 * with none, DriftHome walks the camera back to the origin.
 */
#include "game/level/KELMIR_CameraFollowClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"
#include "math/Math_Vector2D.h"

#include <cmath>

QUILL_REGISTER_CLASS(CameraFollowClass, "CameraFollowClass")

CameraFollowClass::CameraFollowClass(float fieldOfView)
    : Quillworks::Camera(fieldOfView), m_left(-100), m_right(100), m_top(62), m_bottom(-62), m_baseFov(50)
{
}

CameraFollowClass::CameraFollowClass(const CameraFollowClass& other)
    : Quillworks::Camera(other), m_left(other.m_left), m_right(other.m_right), m_top(other.m_top),
      m_bottom(other.m_bottom), m_baseFov(other.m_baseFov)
{
}

void CameraFollowClass::SetLimits(int left, int right, int top, int bottom)
{
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
}

void CameraFollowClass::OnStart()
{
    int left = -502, right = 503, top = 374, bottom = -373;
    if (Level0Class* level = dynamic_cast<Level0Class*>(Actors::CurrentMainLevel())) {
        left = level->arenaLeft;
        right = level->arenaRight;
        top = level->arenaTop;
        bottom = level->arenaBottom;
    }
    // The box is the arena shrunk by 5 across and 6 up and down; with the default arena, -502/5,
    // 503/5, 374/6 and -373/6 truncate to -100, 100, 62 and -62, the constructor's defaults.
    SetLimits(left / 5, right / 5, top / 6, bottom / 6);
    m_baseFov = 50;
    SetFOV(50);
}

void CameraFollowClass::GoTo(const Math::Point2D& p)
{
    float x = p.x, y = p.y;
    if (x > float(m_right))
        x = float(m_right);
    if (x < float(m_left))
        x = float(m_left);
    if (y > float(m_top))
        y = float(m_top);
    if (y < float(m_bottom))
        y = float(m_bottom);
    SetPosition(x, y);
}

void CameraFollowClass::DriftHome()
{
    const Math::Point2D p = GetPosition();
    // At the origin the camera zooms in by 0.1 a frame down to 10; elsewhere it steps one unit
    // toward the origin and snaps onto it once both offsets are under 1, without zooming.
    if (p.x == 0.0f && p.y == 0.0f) {
        if (GetFOV() > 10.0f)
            SetFOV(GetFOV() - 0.1f);
        return;
    }
    Math::Vector2D toHome(-p.x, -p.y);
    toHome.Normalize();
    float x = p.x + toHome.x, y = p.y + toHome.y;
    if (std::fabs(x) < 1.0f && std::fabs(y) < 1.0f)
        x = y = 0.0f;
    SetPosition(x, y);
}

void CameraFollowClass::Follow(bool twoPlayers, const Math::Point2D* p1, const Math::Point2D* p2)
{
    // In one-player mode only player 1 counts; a lone dozero2 is ignored.
    if (!twoPlayers) {
        if (p1)
            GoTo(*p1);
        else
            DriftHome();
        return;
    }
    if (p1 && p2) {
        // The field of view grows by one per 60 units apart: players 600 apart give 50 + 10 = 60.
        SetFOV(float(m_baseFov) + p1->Distance(*p2) / 60.0f);
        GoTo(Math::Point2D((p1->x + p2->x) * 0.5f, (p1->y + p2->y) * 0.5f));
    } else if (p1 || p2) {
        // With one of two players left, the field of view shrinks 0.1 a frame back to the base.
        if (GetFOV() > float(m_baseFov))
            SetFOV(GetFOV() - 0.1f);
        GoTo(p1 ? *p1 : *p2);
    } else {
        DriftHome();
    }
}

void CameraFollowClass::ScriptUpdate(float dt)
{
    (void)dt;
    const GameRecord* record = Actors::RunningRecord();
    Quillworks::GameObject* one = Quillworks::FindObject<Quillworks::GameObject>("dozero1");
    Quillworks::GameObject* two = Quillworks::FindObject<Quillworks::GameObject>("dozero2");
    const Math::Point2D a = one ? one->GetPosition() : Math::Point2D();
    const Math::Point2D b = two ? two->GetPosition() : Math::Point2D();
    // Without a record the camera behaves as in one-player mode; the positions are copied so the
    // pointers stay valid for the call.
    Follow(record && record->twoPlayers, one ? &a : nullptr, two ? &b : nullptr);
}
