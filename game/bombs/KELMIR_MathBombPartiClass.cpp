/*
 * A particle ring that circles its Math bomb at the shield's 120-unit reach and emits 300 each
 * step. It is destroyed once the bomb is gone.
 */
#include "game/bombs/KELMIR_MathBombPartiClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/bombs/KELMIR_MathBombClass.h"

KELMIR_DEFINE_GAME_CLASS(MathBombPartiClass)
KELMIR_REGISTER_PARTICLES(MathBombPartiClass);

MathBombPartiClass::MathBombPartiClass(const MathBombPartiClass& other) : GameParticleSystem(other)
{
    SetName("mathbombparti");
}

bool MathBombPartiClass::IsWorkingName() const
{
    return Actors::Is(GetName(), "mathbombparti");
}


void MathBombPartiClass::Step()
{
    // The angle grows by 3 per step, so one full circle takes 120 steps.
    angle += 3.0f;
    MathBombClass* bomb = Quillworks::FindObjectById<MathBombClass>(bombId);
    if (!bomb) {
        Destroy();
        return;
    }
    const Math::Vector2D offset = Math::AngleToVector(angle);
    SetPosition(bomb->GetPositionX() + 120.0f * offset.x, bomb->GetPositionY() + 120.0f * offset.y);
    Emit(300.0f);
}
