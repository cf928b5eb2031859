#include "game/bombs/KELMIR_CSBombClass.h"
#include "game/KELMIR_Machines.h"

// One state: count 600 frames down, fading over the last 60, then destroy.
Core::Pointer<CSBombClass::Machine> CSBombClass::CreateStateMachine(CSBombClass* owner)
{
    typedef CSBombClass C;
    return BuildMachine<C>("BOMB_FADE", owner, 0,
                           {{"FADE_BOMB", &C::StartFade, &C::Fade, &C::EndFade, {{0, &C::IsFadeDone}}}});
}
